// "On the picture" is what the frame drawn last showed where the finger
// went down (Engine::drawnAt).
#include "processing/QuietTouch.h"

#include "engine/engine.h"
#include "processing/TouchFeedback.h"
#include "shell/Indicator.h"

namespace fizz {

FIZZ_REGISTER_SCRIPT(QuietTouch);

namespace {

constexpr double kWobbleSeconds = 0.35;

bool within(const SceneObject* o, const SceneObject* root) {
  for (; o; o = o->parent())
    if (o == root) return true;
  return false;
}

}  // namespace

void QuietTouch::describe(ClassBuilder<QuietTouch>& c) {
  c.field("objects", &QuietTouch::objects);
  c.field("clip", &QuietTouch::clip);
  c.field("wobble", &QuietTouch::wobble);
  c.field("taken", &QuietTouch::taken);
}

SceneObject* QuietTouch::artAt(Vec2 screen) const {
  Engine& e = engine();
  const SceneObject* drawn = e.drawnAt(screen, Indicator::indicator.get());
  for (const std::string& path : objects)
    if (SceneObject* o = e.findPath(path); o && within(drawn, o)) return o;
  return nullptr;  // nothing of ours is drawn on top there
}

void QuietTouch::frame() {
  Engine& e = engine();
  const bool held = e.input().pointerHeld();
  const bool down = held && !wasHeld_;
  wasHeld_ = held;
  if (!down) return;
  const Vec2 at = e.input().pointerPosition();
  SceneObject* o = nullptr;
  if (SceneObject* hit = e.hitTest(at)) {
    // Something takes this press: answered here only if it is one of ours.
    for (const std::string& path : objects)
      if (SceneObject* mine = taken ? e.findPath(path) : nullptr; !o && mine && within(hit, mine)) o = mine;
    // The listed part drawn there, if the press fell on one (a fan of the machine).
    if (SceneObject* part = o ? artAt(at) : nullptr; part && within(part, o)) o = part;
  } else {
    o = artAt(at);
  }
  if (!o || !o->activeInHierarchy()) return;
  TouchFeedback::play(clip);
  wobbleUntil_.resize(objects.size(), -1);
  for (std::size_t k = 0; k < objects.size(); ++k) {
    if (e.findPath(objects[k]) != o) continue;
    const double now = e.time().time;
    if (now < wobbleUntil_[k]) return;
    wobbleUntil_[k] = now + kWobbleSeconds;
    TouchFeedback::wobbleOnce(*o, wobble);
  }
}

}  // namespace fizz
