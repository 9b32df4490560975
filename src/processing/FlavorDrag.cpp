// The flavour container's drag and pour. The emptying always starts from
// full, whatever the fill reached, and runs per frame while the move aside
// is timed; it leaves the bar at about -0.01 (drawn as nothing).
#include "processing/FlavorDrag.h"

#include "platform/collider.h"
#include "platform/engine.h"
#include "platform/sprite.h"
#include "processing/station_ops.h"
#include "shell/Indicator.h"

namespace fizz {

void FlavorDrag::describe(ClassBuilder<FlavorDrag>& c) {
  c.field("objectInitialPosition", &FlavorDrag::objectInitialPosition);
  c.field("stop", &FlavorDrag::stop);
  c.field("decreaseFill", &FlavorDrag::decreaseFill);
  c.field("i", &FlavorDrag::i);
}

void FlavorDrag::start() { objectInitialPosition = object().transform().position(); }

void FlavorDrag::drag() {
  if (stop) return;
  Indicator::pointTheHint({-0.04f, 0.29f}, 130, {-0.04f, 0.22f});
  object().transform().setPosition({station::pointerWorld().x, kDragHeight, 0});
}

void FlavorDrag::release() {
  if (stop) return;
  object().transform().setPosition(objectInitialPosition);
  Indicator::pointTheHint({4.31f, -0.32f}, 0, {4.31f, -0.25f});
}

void FlavorDrag::touch(Collider& other) {
  Indicator::hideTheHint();
  stop = true;
  Handle<BoxCollider> touched = other.object().get<BoxCollider>();
  if (touched) touched->setEnabled(false);
  station::setCollider(&object(), false);

  Handle<FlavorDrag> self = this;
  engine().tweens().moveAxis(object(), Axis::Y, 1.8f, 1.0f).onComplete([self, touched] {
    FlavorDrag* f = self.get();
    if (!f) return;
    f->engine().tweens().move(f->object(), {1.335f, 1.61f, 0}, 1.0f).onComplete([self, touched] {
      FlavorDrag* g = self.get();
      if (!g) return;
      g->decreaseFill = true;
      g->engine().tweens().move(g->object(), {3.73f, 1.15f, 0}, 1.0f).delay(4.0f).onComplete([touched] {
        if (touched) touched->setEnabled(true);
        station::setCollider(station::childOf("Water", "Water Tank Wheel"), true);
        Indicator::pointTheHint({2.158f, -1.039f}, 0, {2.158f, -0.972f});
      });
    });
  });
}

void FlavorDrag::frame() {
  if (!decreaseFill) return;
  if (i >= 0) {
    i -= kStep;
    if (SceneObject* fill = station::childOf("Flavor", "Fill"))
      if (Sprite* s = fill->get<Sprite>()) s->size = {0.09f, i};
  }
  if (i <= 0) {
    decreaseFill = false;
    i = kFull;
  }
}

}  // namespace fizz
