// The lever. With neither button armed a press does nothing (and its
// collider is off until "Fire" opens it). The flame sound runs from the
// heating pull to the cooling pull; from the cooling pull to the completion
// button it is 2 s + 4 s.
#include "processing/HandleControl.h"

#include "engine/animation.h"
#include "engine/engine.h"
#include "processing/ColdControl.h"
#include "processing/FireControl.h"
#include "processing/FreezeGlassTextureAnimator.h"
#include "shell/Indicator.h"
#include "shell/SoundManager.h"
#include "station/ops.h"

namespace fizz {

FIZZ_REGISTER_SCRIPT(HandleControl);

void HandleControl::describe(ClassBuilder<HandleControl>& c) {
  c.field("fireParticle1", &HandleControl::fireParticle1);
  c.field("fireParticle2", &HandleControl::fireParticle2);
  c.field("fireParticle3", &HandleControl::fireParticle3);
  c.field("fireParticle4", &HandleControl::fireParticle4);
  c.field("taskparticle", &HandleControl::taskparticle);
  c.field("freezeGlass", &HandleControl::freezeGlass);
  c.field("mixer", &HandleControl::mixer);
  c.field("sugar", &HandleControl::sugar);
  c.field("flavor", &HandleControl::flavor);
  c.field("flavor1", &HandleControl::flavor1);
  c.field("next", &HandleControl::next);
  c.field("firesound", &HandleControl::firesound);
  c.field("complete", &HandleControl::complete);
  // invoke is given these three names as strings, so renaming a step means changing it here and in
  // its invoke call.
  c.method("wait", &HandleControl::wait);
  c.method("freezeTexture", &HandleControl::freezeTexture);
  c.method("nextenable", &HandleControl::nextenable);
}

// Picks the pull from the two buttons' flags, starts the moves and returns at once; whatever has
// to come later is left to invoke.
void HandleControl::press() {
  TweenEngine& tw = engine().tweens();
  if (FireControl::fireClicked) {
    if (SoundSource* s = firesound.get()) s->play();
    for (auto* f : {&fireParticle1, &fireParticle2, &fireParticle3, &fireParticle4})
      if (SceneObject* o = f->get()) o->setActive(true);
    // With its collider off, the lever can't be pulled again, which would queue a second wait.
    station::setCollider(&object(), false);
    tw.localMove(object(), kOn, 1.0f);
    Indicator::hideTheHint();
    invoke("wait", 4.0f);
  }
  // This test is independent of the one above, so fireClicked must be clear by the cooling pull:
  // otherwise the heating branch runs as well, and its wait switches Cold's collider back on 4 s
  // later.
  if (ColdControl::coldClicked) {
    Indicator::hideTheHint();
    if (SoundSource* s = firesound.get()) s->stop();
    station::setCollider(&object(), false);
    station::setCollider(station::childOf(engine(), "Control", "Fire"), false);
    station::setCollider(station::childOf(engine(), "Control", "Cold"), false);
    for (auto* h : {&mixer, &sugar, &flavor, &flavor1}) station::setCollider(h->get(), false);
    tw.localMove(object(), kOn, 1.0f);
    if (SceneObject* glass = freezeGlass.get()) tw.moveAxis(*glass, Axis::Y, kGlassY, 2.0f);
    // The delay equals the glass's 2 s move, so the frost begins as the glass arrives at kGlassY.
    invoke("freezeTexture", 2.0f);
  }
}

// Runs 3 s after the lever's 1 s move has ended, and moves the hint on to the button it opens.
void HandleControl::wait() {
  SoundManager::playRandomCheerUp();  // the drink is hot
  Indicator::pointTheHint({-3.71f, -2.45f}, 0, {-3.71f, -2.4f});
  station::setCollider(station::childOf(engine(), "Control", "Cold"), true);
}

void HandleControl::freezeTexture() {
  SoundManager::playRandomCheerUp();  // the drink is cold
  // An empty handle skips only the frost; the completion step is still queued below.
  if (AnimationPlayer* a = FreezeGlassTextureAnimator::animator.get()) a->setEnabled(true);
  invoke("nextenable", 4.0f);
}

// Ends the chain. Each handle is tested by itself, so a missing effect or sound doesn't keep the
// button hidden.
void HandleControl::nextenable() {
  if (SceneObject* t = taskparticle.get()) t->setActive(true);
  if (SoundSource* s = complete.get()) s->play();
  if (SceneObject* n = next.get()) n->setActive(true);
}

}  // namespace fizz
