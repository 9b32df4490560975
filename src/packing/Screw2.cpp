// The second screw's tightening and the end of the repair. The closing runs
// once, from the first frame in which both screws are tight.
#include "packing/Screw2.h"

#include "packing/DragScrew.h"
#include "packing/Screw1.h"
#include "packing/packing_ops.h"
#include "platform/animation.h"
#include "platform/collider.h"
#include "platform/engine.h"
#include "shell/Indicator.h"
#include "shell/SoundManager.h"

namespace fizz {

void Screw2::describe(ClassBuilder<Screw2>& c) {
  c.field("fan1", &Screw2::fan1);
  c.field("fan2", &Screw2::fan2);
  c.field("fan3", &Screw2::fan3);
  c.field("fan4", &Screw2::fan4);
  c.field("fan5", &Screw2::fan5);
  c.field("fan6", &Screw2::fan6);
  c.field("screw", &Screw2::screw);
  c.field("sound", &Screw2::sound);
  c.field("screw1", &Screw2::screw1);
  c.field("screw2", &Screw2::screw2);
}

void Screw2::touch(Collider& other) {
  Indicator::hideTheHint();
  DragScrew::stop = false;
  packing::setCollider(screw1.get(), false);
  packing::setCollider(&object(), false);
  driver_ = &other.object();
  packing::then(engine().tweens().localMove(other.object(), kAtScrew, 1.0f), Handle<Screw2>(this), &Screw2::tilt);
}

void Screw2::tilt() {
  if (SceneObject* d = driver_.get())
    packing::then(engine().tweens().localRotate(*d, screwing::kTilted, 1.0f), Handle<Screw2>(this), &Screw2::turn);
}

void Screw2::turn() {
  SceneObject* d = driver_.get();
  if (!d) return;
  if (SoundSource* s = sound.get()) s->play();
  screwing::animate(object(), screw.get(), true);
  packing::then(engine().tweens().localRotate(*d, screwing::kTilted, 1.0f).delay(2.0f), Handle<Screw2>(this),
                &Screw2::untilt);
}

void Screw2::untilt() {
  SceneObject* d = driver_.get();
  if (!d) return;
  if (SoundSource* s = sound.get()) s->stop();
  screwing::animate(object(), screw.get(), false);
  screw2 = true;
  packing::then(engine().tweens().localRotate(*d, screwing::kUpright, 1.0f), Handle<Screw2>(this),
                &Screw2::putBack);
}

void Screw2::putBack() {
  if (SceneObject* d = driver_.get())
    packing::then(engine().tweens().localMove(*d, screwing::kRest, 1.0f), Handle<Screw2>(this), &Screw2::done);
}

void Screw2::done() {
  packing::setCollider(screw1.get(), true);
  Indicator::pointTheHint({2.74f, -0.16f}, 0, {2.74f, 0});
  DragScrew::stop = true;
}

void Screw2::frame() {
  if (closing_ || !Screw1::screw1 || !screw2) return;
  closing_ = true;
  Indicator::hideTheHint();
  for (auto* f : {&fan1, &fan2, &fan3, &fan4, &fan5, &fan6})
    if (SceneObject* fan = f->get())
      if (auto* a = fan->get<AnimationPlayer>()) a->setEnabled(true);
  if (SceneObject* panel = engine().find("MiniGame"))
    packing::then(engine().tweens().moveAxis(*panel, Axis::Y, -10.0f, 3.0f).delay(2.0f), Handle<Screw2>(this),
                  &Screw2::repaired);
}

void Screw2::repaired() {
  Indicator::pointTheHint({-2.17f, -1.59f}, 0, {-2.17f, -1.49f});
  if (SceneObject* controls = engine().find("Controls")) packing::setCollider(controls->findChild("Handle"), true);
  SoundManager::playRandomCheerUp();
  Screw1::screw1 = false;
  screw2 = false;
  if (SceneObject* panel = engine().find("MiniGame")) engine().destroy(*panel);
}

}  // namespace fizz
