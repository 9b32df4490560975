// The oil bottle: 1 s cap off, 1 s tipping over the target, 3.2 s of
// shaking with the oil running, 1 s leaving; then counted and destroyed.
// Its sprites stay raised and its collider on for the whole animation.
#include "processing/BottleDragAndAnimation.h"

#include "engine/collider.h"
#include "engine/engine.h"
#include "engine/sequence.h"
#include "processing/CounterForCola.h"

namespace fizz {

FIZZ_REGISTER_SCRIPT(BottleDragAndAnimation);

void BottleDragAndAnimation::describe(ClassBuilder<BottleDragAndAnimation>& c) {
  describeDrag(c);
  c.field("stop", &BottleDragAndAnimation::stop);
  c.field("cap", &BottleDragAndAnimation::cap);
  c.field("oil", &BottleDragAndAnimation::oil);
  c.field("cinnamonbowl", &BottleDragAndAnimation::cinnamonbowl);
  c.field("citrus", &BottleDragAndAnimation::citrus);
  c.field("kolanul", &BottleDragAndAnimation::kolanul);
  c.field("vanilla", &BottleDragAndAnimation::vanilla);
}

void BottleDragAndAnimation::setOthers(bool on) {
  cola::setOthers({cinnamonbowl.get(), citrus.get(), kolanul.get(), vanilla.get()}, on);
}

void BottleDragAndAnimation::touch(Collider& other) {
  SceneObject& bottle = object();
  station::stopIdle(bottle);
  setOthers(false);
  stop = true;
  Handle<BoxCollider> touched = other.object().get<BoxCollider>();
  if (touched) touched->setEnabled(false);
  const Vec3 at = bottle.transform().position();

  Sequence(*this)
      .then([this, at] {
        // The cap goes to the bottle's world point (plus 3.03 up) taken as a
        // local position; without a cap, a tween to where the bottle stands
        // keeps the time.
        TweenEngine& tw = engine().tweens();
        if (SceneObject* c = cap.get()) return tw.localMove(*c, {at.x, at.y + 3.03f, 0}, 1.0f);
        return tw.localMove(object(), object().transform().localPosition(), 1.0f);
      })
      .then([this] {  // the cap flies off, the bottle tips over the target
        TweenEngine& tw = engine().tweens();
        if (SceneObject* c = cap.get()) tw.localMoveAxis(*c, Axis::X, 6.23f, 1.0f);
        tw.localRotate(object(), {0, 0, 112.864f}, 1.0f);
        return tw.localMove(object(), {1.37f, 0.5f, 0}, 1.0f);
      })
      .then([this] {  // shakes with the oil running
        if (SceneObject* o = oil.get()) o->setActive(true);
        return engine().tweens().localMove(object(), {1.249f, 0.35f, 0}, 0.4f).loops(8, LoopType::BackAndForth);
      })
      .then([this] {  // leaves
        if (SceneObject* o = oil.get()) o->setActive(false);
        return engine().tweens().localMoveAxis(object(), Axis::X, 6.23f, 1.0f);
      })
      .then([this, touched] {
        station::lowerSprites(object());
        setOthers(true);
        CounterForCola::count += 1;
        if (touched) touched->setEnabled(true);
        engine().destroy(object());
      })
      .start();
}

}  // namespace fizz
