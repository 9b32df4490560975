// The first screw and the tightening both screws share. The turn is a 1 s
// tween to where the screwdriver already is, after 2 s: it holds the screw
// for 3 s while the screw turns.
#include "packing/Screw1.h"

#include "packing/DragScrew.h"
#include "packing/hints.h"
#include "engine/animation.h"
#include "engine/collider.h"
#include "engine/engine.h"
#include "engine/sequence.h"
#include "station/ops.h"

namespace fizz {

FIZZ_REGISTER_SCRIPT(Screw1);

bool Screw1::screw1 = false;

namespace {
// The screw's own animation and that of its turning part.
void animate(SceneObject& screwObject, SceneObject* turning, bool on) {
  if (auto* a = screwObject.get<AnimationPlayer>()) a->setEnabled(on);
  if (turning)
    if (auto* a = turning->get<AnimationPlayer>()) a->setEnabled(on);
}
}  // namespace

Sequence& screwing::tighten(Sequence& story, Script& owner, SceneObject& driver, Vec3 atScrew,
                            Handle<SceneObject> turning, Handle<SoundSource> sound, void (*tight)(Script&)) {
  Script* self = &owner;  // the sequence ends with its owner, so `self` is alive in every step
  Handle<SceneObject> d = &driver;
  return story
      .then([self, d, atScrew] { return d ? self->engine().tweens().localMove(*d.get(), atScrew, 1.0f) : Tween(); })
      .then([self, d] { return d ? self->engine().tweens().localRotate(*d.get(), kTilted, 1.0f) : Tween(); })
      .then([self, d, turning, sound] {
        if (SoundSource* s = sound.get()) s->play();
        animate(self->object(), turning.get(), true);
        return d ? self->engine().tweens().localRotate(*d.get(), kTilted, 1.0f).delay(2.0f) : Tween();
      })
      .then([self, d, turning, sound, tight] {
        if (SoundSource* s = sound.get()) s->stop();
        animate(self->object(), turning.get(), false);
        tight(*self);
        return d ? self->engine().tweens().localRotate(*d.get(), kUpright, 1.0f) : Tween();
      })
      .then([self, d] { return d ? self->engine().tweens().localMove(*d.get(), kRest, 1.0f) : Tween(); });
}

void Screw1::describe(ClassBuilder<Screw1>& c) {
  c.field("screw", &Screw1::screw);
  c.field("sound", &Screw1::sound);
  c.state("screw1", &Screw1::screw1);
}

void Screw1::touch(Collider& other) {
  station::hideHint();
  DragScrew::stop = false;
  station::setCollider(&object(), false);
  Sequence story(*this);
  screwing::tighten(story, *this, other.object(), kAtScrew, screw, sound, [](Script&) { screw1 = true; })
      .then([] {
        station::pointHint(packing::kOnScrewdriver);
        DragScrew::stop = true;
      })
      .start();
}

}  // namespace fizz
