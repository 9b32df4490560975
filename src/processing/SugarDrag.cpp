// The sugar spoon. Raising per drag step (not per press) is how the spoon
// has always behaved: a long drag stacks its sprites far in front, which
// only moves it further to the front of everything.
#include "processing/SugarDrag.h"

#include "platform/collider.h"
#include "platform/engine.h"
#include "processing/station_ops.h"
#include "processing/sugar_pour.h"
#include "shell/Indicator.h"

namespace fizz {

void SugarDrag::describe(ClassBuilder<SugarDrag>& c) {
  c.field("objectInitialPosition", &SugarDrag::objectInitialPosition);
  c.field("stop", &SugarDrag::stop);
  c.field("sugar", &SugarDrag::sugar);
  c.field("mixer", &SugarDrag::mixer);
  c.field("audioSource", &SugarDrag::audioSource);
  c.field("appreciate", &SugarDrag::appreciate);
}

void SugarDrag::start() { objectInitialPosition = object().transform().position(); }

void SugarDrag::drag() {
  if (stop) return;
  Indicator::pointTheHint({-0.04f, 0.29f}, 130, {-0.04f, 0.22f});
  if (SceneObject* s = engine().find("Sugar")) station::raiseSprites(*s);
  station::followPointer(object());
}

void SugarDrag::release() {
  if (SceneObject* s = engine().find("Sugar")) station::lowerSprites(*s);
  if (stop) return;
  Indicator::pointTheHint({-3.81f, -0.31f}, 0, {-3.81f, -0.25f});
  object().transform().setPosition(objectInitialPosition);
}

void SugarDrag::touch(Collider& other) {
  stop = true;
  Handle<BoxCollider> touched = other.object().get<BoxCollider>();
  if (touched) touched->setEnabled(false);
  station::setCollider(&object(), false);
  Indicator::hideTheHint();

  SceneObject* spoon = sugar.get();
  if (!spoon) return;
  Handle<SugarDrag> self = this;
  sugar::pour(*spoon, {
                          [self] {
                            if (SugarDrag* d = self.get())
                              if (SoundSource* a = d->audioSource.get()) a->play();
                          },
                          [self] {
                            if (SugarDrag* d = self.get())
                              if (SoundSource* a = d->audioSource.get()) a->stop();
                          },
                          [self, touched] {
                            SugarDrag* d = self.get();
                            if (!d) return;
                            if (SoundSource* a = d->appreciate.get()) a->play();
                            Indicator::pointTheHint({0.04f, 1.08f}, 0, {0.04f, 1.13f});
                            if (touched) touched->setEnabled(true);
                            station::setCollider(d->mixer.get(), true);
                          },
                      });
}

}  // namespace fizz
