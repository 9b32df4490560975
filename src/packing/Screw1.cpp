// The first screw's tightening, one tween per step; each step starts the
// next when its tween completes (the turn is a 1 s tween to where the
// screwdriver already is, after 2 s: it holds the screw for 3 s).
#include "packing/Screw1.h"

#include "packing/DragScrew.h"
#include "packing/packing_ops.h"
#include "platform/animation.h"
#include "platform/collider.h"
#include "platform/engine.h"
#include "shell/Indicator.h"

namespace fizz {

bool Screw1::screw1 = false;

void screwing::animate(SceneObject& screwObject, SceneObject* turning, bool on) {
  if (auto* a = screwObject.get<AnimationPlayer>()) a->setEnabled(on);
  if (turning)
    if (auto* a = turning->get<AnimationPlayer>()) a->setEnabled(on);
}

void Screw1::describe(ClassBuilder<Screw1>& c) {
  c.field("screw", &Screw1::screw);
  c.field("sound", &Screw1::sound);
  c.state("screw1", &Screw1::screw1);
}

void Screw1::touch(Collider& other) {
  Indicator::hideTheHint();
  DragScrew::stop = false;
  packing::setCollider(&object(), false);
  driver_ = &other.object();
  packing::then(engine().tweens().localMove(other.object(), kAtScrew, 1.0f), Handle<Screw1>(this), &Screw1::tilt);
}

void Screw1::tilt() {
  if (SceneObject* d = driver_.get())
    packing::then(engine().tweens().localRotate(*d, screwing::kTilted, 1.0f), Handle<Screw1>(this), &Screw1::turn);
}

void Screw1::turn() {
  SceneObject* d = driver_.get();
  if (!d) return;
  if (SoundSource* s = sound.get()) s->play();
  screwing::animate(object(), screw.get(), true);
  packing::then(engine().tweens().localRotate(*d, screwing::kTilted, 1.0f).delay(2.0f), Handle<Screw1>(this),
                &Screw1::untilt);
}

void Screw1::untilt() {
  SceneObject* d = driver_.get();
  if (!d) return;
  if (SoundSource* s = sound.get()) s->stop();
  screwing::animate(object(), screw.get(), false);
  screw1 = true;
  packing::then(engine().tweens().localRotate(*d, screwing::kUpright, 1.0f), Handle<Screw1>(this),
                &Screw1::putBack);
}

void Screw1::putBack() {
  if (SceneObject* d = driver_.get())
    packing::then(engine().tweens().localMove(*d, screwing::kRest, 1.0f), Handle<Screw1>(this), &Screw1::done);
}

void Screw1::done() {
  Indicator::pointTheHint({2.74f, -0.16f}, 0, {2.74f, 0});
  DragScrew::stop = true;
}

}  // namespace fizz
