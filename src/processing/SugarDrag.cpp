// The sugar spoon. Raising per drag step (not per press) is how the spoon
// has always behaved: a long drag stacks its sprites far in front, which
// only moves it further to the front of everything.
#include "processing/SugarDrag.h"

#include "engine/collider.h"
#include "engine/engine.h"
#include "processing/sugar_pour.h"
#include "station/ops.h"

namespace fizz {

FIZZ_REGISTER_SCRIPT(SugarDrag);

void SugarDrag::describe(ClassBuilder<SugarDrag>& c) {
  describeDrag(c);
  c.field("stop", &SugarDrag::stop);
  c.field("sugar", &SugarDrag::sugar);
  c.field("mixer", &SugarDrag::mixer);
  c.field("pourSound", &SugarDrag::pourSound);
  c.field("appreciate", &SugarDrag::appreciate);
}

void SugarDrag::dragged() {
  if (SceneObject* s = engine().find("Sugar")) station::raiseSprites(*s);
}

void SugarDrag::released() {
  if (SceneObject* s = engine().find("Sugar")) station::lowerSprites(*s);
  if (!stop) station::pointHint(kOnSpoon);
}

void SugarDrag::touch(Collider& other) {
  stop = true;
  Handle<BoxCollider> touched = other.object().get<BoxCollider>();
  if (touched) touched->setEnabled(false);
  station::setCollider(&object(), false);
  station::hideHint();

  SceneObject* spoon = sugar.get();
  if (!spoon) return;
  sugar::pour(*this, *spoon,
              {
                  [this] {
                    if (SoundSource* a = pourSound.get()) a->play();
                  },
                  [this] {
                    if (SoundSource* a = pourSound.get()) a->stop();
                  },
                  [this, touched] {
                    if (SoundSource* a = appreciate.get()) a->play();
                    station::pointHint(kOnMixer);
                    if (touched) touched->setEnabled(true);
                    station::setCollider(mixer.get(), true);
                  },
              });
}

}  // namespace fizz
