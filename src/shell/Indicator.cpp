// The hint pointer's two operations, exactly in the order the game relies
// on: pause (which ends the old bob for good), hide, show, place, bob.
#include "shell/Indicator.h"

#include <algorithm>
#include <cmath>

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/sprite.h"

namespace fizz {

FIZZ_REGISTER_SCRIPT(Indicator);

Handle<SceneObject> Indicator::indicator;
Indicator::Hint Indicator::last;

namespace {
// The hand's turns about the fingertip, in the order they are preferred.
constexpr float kPoses[] = {0, 180, -30, 30};
// A fresh placement takes the first pose that shows this much of the hand.
constexpr float kWellOnScreen = 0.9f;
// Below this share on screen the hand looks for a better pose.
constexpr float kEnoughOnScreen = 0.75f;
}  // namespace

void Indicator::describe(ClassBuilder<Indicator>& c) {
  c.field("hand", &Indicator::hand);
  c.field("cueAt", &Indicator::cueAt);
  c.field("cues", &Indicator::cues);
  c.state("indicator", &Indicator::indicator);
  c.onReset([] { last = {}; });
}

void Indicator::awake() { indicator = &object(); }

void Indicator::start() {
  if (Camera* cam = engine().mainCamera()) cam->aspect = 1.5f;
}

void Indicator::pointTheHint(Vec2 start, float angle, Vec2 bob) {
  SceneObject* p = indicator.get();
  last = {true, start, angle, bob};
  if (!p) return;
  Engine& e = p->engine();
  e.tweens().pauseAll(*p);
  p->setActive(false);
  p->setActive(true);
  p->transform().setPosition({start.x, start.y, 0});
  p->transform().setEulerAngles({0, 0, angle});
  e.tweens().move(*p, {bob.x, bob.y, 0}, 0.5f).loops(-1, LoopType::Restart);
  if (auto* self = p->get<Indicator>()) {
    self->showCue(start);
    self->choosePose(true);
  }
}

void Indicator::showCue(Vec2 start) {
  for (std::size_t k = 0; k < cues.size(); ++k) {
    SceneObject* cue = cues[k].get();
    if (!cue) continue;
    const bool mine = k < cueAt.size() && std::fabs(cueAt[k].x - start.x) < 0.005f &&
                      std::fabs(cueAt[k].y - start.y) < 0.005f;
    if (cue->activeSelf() != mine) cue->setActive(mine);
  }
}

void Indicator::lateFrame() { choosePose(false); }

float Indicator::handOnScreen(float turn) const {
  SceneObject* h = hand.get();
  const Sprite* s = h ? h->get<Sprite>() : nullptr;
  Camera* cam = engine().mainCamera();
  if (!s || !cam) return 1;
  const Vec3 c = cam->object().transform().position();
  const float hw = cam->halfWidth(), hh = cam->orthographicSize;
  const Vec3 scale = object().transform().lossyScale();
  const float a = (last.angle + turn) * kDegToRad;
  const float ca = std::cos(a), sa = std::sin(a);
  float worst = 1;
  for (Vec2 tip : {last.start, last.bob}) {
    constexpr int kGrid = 8;
    int inside = 0;
    for (int gy = 0; gy < kGrid; ++gy)
      for (int gx = 0; gx < kGrid; ++gx) {
        // A point of the picture relative to its pivot (the fingertip).
        const float lx = ((static_cast<float>(gx) + 0.5f) / kGrid - s->pivot.x) * s->size.x * scale.x;
        const float ly = ((static_cast<float>(gy) + 0.5f) / kGrid - s->pivot.y) * s->size.y * scale.y;
        const float wx = tip.x + lx * ca - ly * sa, wy = tip.y + lx * sa + ly * ca;
        if (std::fabs(wx - c.x) <= hw && std::fabs(wy - c.y) <= hh) ++inside;
      }
    worst = std::min(worst, static_cast<float>(inside) / (kGrid * kGrid));
  }
  return worst;
}

void Indicator::choosePose(bool fresh) {
  SceneObject* h = hand.get();
  if (!h || !last.pointed) return;
  float current = h->transform().localEulerAngles().z;
  if (current > 180) current -= 360;
  // A fresh placement takes the first pose that shows the hand well, else the
  // best; later (the camera moving) the hand only turns when its pose has
  // become poor and another is clearly better.
  const float now = handOnScreen(current);
  if (!fresh && now >= kEnoughOnScreen) return;
  float best = current, bestShare = fresh ? -1 : now + 0.1f;
  for (float pose : kPoses) {
    const float share = handOnScreen(pose);
    if (fresh && share >= kWellOnScreen) {
      best = pose;
      break;
    }
    if (share > bestShare) {
      best = pose;
      bestShare = share;
    }
  }
  if (best != current) h->transform().setLocalEulerAngles({0, 0, best});
}

void Indicator::hideTheHint() {
  SceneObject* p = indicator.get();
  last.pointed = false;
  if (!p) return;
  p->engine().tweens().pauseAll(*p);
  p->setActive(false);
}

}  // namespace fizz
