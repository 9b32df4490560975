/*
 * Answers touches with a sound and a short wobble. Press, release and contact play their own clips
 * through the shared SoundManager, while other scripts call the static answer to report whether an
 * action was done. Wobbles asked of a component pass a time gate; wobbleOnce itself has none, so
 * its direct callers must space their calls.
 */
#include "processing/TouchFeedback.h"

#include "engine/engine.h"
#include "engine/tween.h"
#include "shell/SoundManager.h"

namespace fizz {

FIZZ_REGISTER_SCRIPT(TouchFeedback);

namespace {
constexpr float kTiltDegrees = 8;
constexpr float kPulse = 1.12f;
constexpr float kHalfBeat = 0.08f;  // one way of the wobble; it goes there and back twice
// Must stay even: each pair of legs goes out and back, so the object ends where it began.
constexpr int kLegs = 4;
}  // namespace

void TouchFeedback::describe(ClassBuilder<TouchFeedback>& c) {
  c.field("pressClip", &TouchFeedback::pressClip);
  c.field("landClip", &TouchFeedback::landClip);
  c.field("releaseClip", &TouchFeedback::releaseClip);
  c.field("wobble", &TouchFeedback::wobble);
  c.field("notReadyClip", &TouchFeedback::notReadyClip);
  c.field("byScript", &TouchFeedback::byScript);
}

void TouchFeedback::play(const SoundClip& clip) {
  if (!clip) return;
  if (SoundManager* m = SoundManager::instance.get()) m->PlayEffect(clip);
}

void TouchFeedback::wobbleOnce(SceneObject& object, const std::string& kind) {
  TweenEngine& tw = object.engine().tweens();
  if (kind == "tilt") {
    const Vec3 e = object.transform().localEulerAngles();
    tw.localRotate(object, {e.x, e.y, e.z + kTiltDegrees}, kHalfBeat).loops(kLegs, LoopType::BackAndForth);
  } else if (kind == "pulse") {
    const Vec3 s = object.transform().localScale();
    tw.scale(object, s * kPulse, kHalfBeat).loops(kLegs, LoopType::BackAndForth);
  }
}

void TouchFeedback::wobbleNow(const std::string& kind) {
  if (kind.empty()) return;
  const double now = engine().time().time;
  if (now < wobbleUntil_) return;
  // 0.08 * 4 + 0.02 = 0.34 s. The margin lets the tween finish first, since a wobble begun midway
  // would take the tilted or enlarged pose as its rest pose.
  wobbleUntil_ = now + kHalfBeat * kLegs + 0.02;
  wobbleOnce(object(), kind);
}

void TouchFeedback::press() {
  if (byScript) return;
  play(pressClip);
  wobbleNow(wobble);
}

void TouchFeedback::release() { play(releaseClip); }

void TouchFeedback::answer(SceneObject& object, bool done) {
  TouchFeedback* f = object.get<TouchFeedback>();
  if (!f) return;
  play(done ? f->pressClip : f->notReadyClip);
  // A refusal tilts whatever wobble is set to, and byScript isn't consulted here.
  f->wobbleNow(done ? f->wobble : "tilt");
}

void TouchFeedback::touch(Collider&) { play(landClip); }

}  // namespace fizz
