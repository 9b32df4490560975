// The flavour container's drag and pour. The emptying always starts from
// full, whatever the fill reached, and runs per frame while the move aside
// is timed; it leaves the bar at about -0.01 (drawn as nothing).
#include "processing/FlavorDrag.h"

#include "engine/collider.h"
#include "engine/engine.h"
#include "engine/sequence.h"
#include "engine/sprite.h"
#include "shell/SoundManager.h"
#include "station/ops.h"

namespace fizz {

FIZZ_REGISTER_SCRIPT(FlavorDrag);

void FlavorDrag::describe(ClassBuilder<FlavorDrag>& c) {
  describeDrag(c);
  c.field("stop", &FlavorDrag::stop);
  c.field("decreaseFill", &FlavorDrag::decreaseFill);
  c.field("i", &FlavorDrag::i);
}

void FlavorDrag::released() {
  if (!stop) station::pointHint(kOnContainer);
}

void FlavorDrag::touch(Collider& other) {
  station::hideHint();
  stop = true;
  Handle<BoxCollider> touched = other.object().get<BoxCollider>();
  if (touched) touched->setEnabled(false);
  station::setCollider(&object(), false);

  Sequence(*this)
      .then([this] { return engine().tweens().moveAxis(object(), Axis::Y, 1.8f, 1.0f); })  // lifts
      .then([this] {
        return engine().tweens().move(object(), {1.335f, 1.61f, 0}, 1.0f);
      })              // over the tank
      .then([this] {  // empties for 4 s, then moves aside
        decreaseFill = true;
        return engine().tweens().move(object(), {3.73f, 1.15f, 0}, 1.0f).delay(4.0f);
      })
      .then([this, touched] {
        if (touched) touched->setEnabled(true);
        station::setCollider(station::childOf(engine(), "Water", "Water Tank Wheel"), true);
        SoundManager::playRandomCheerUp();  // the flavour is in
        station::pointHint(kOnTankWheel);
      })
      .start();
}

void FlavorDrag::frame() {
  if (!decreaseFill) return;
  if (i >= 0) {
    i -= kStep;
    if (SceneObject* fill = station::childOf(engine(), "Flavor", "Fill"))
      if (Sprite* s = fill->get<Sprite>()) s->size = {0.09f, i};
  }
  if (i <= 0) {
    decreaseFill = false;
    i = kFull;
  }
}

}  // namespace fizz
