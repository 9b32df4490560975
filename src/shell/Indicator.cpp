// The hint pointer's two operations, exactly in the order the game relies
// on: pause (which ends the old bob for good), hide, show, place, bob.
#include "shell/Indicator.h"

#include "platform/camera.h"
#include "platform/engine.h"

namespace fizz {

FIZZ_REGISTER_SCRIPT(Indicator);

Handle<SceneObject> Indicator::indicator;
Indicator::Hint Indicator::last;

void Indicator::describe(ClassBuilder<Indicator>& c) {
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
}

void Indicator::hideTheHint() {
  SceneObject* p = indicator.get();
  last.pointed = false;
  if (!p) return;
  p->engine().tweens().pauseAll(*p);
  p->setActive(false);
}

}  // namespace fizz
