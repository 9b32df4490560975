// The oil bottle: 1 s cap off, 1 s tipping over the target, 3.2 s of
// shaking with the oil running, 1 s leaving; then counted and destroyed.
// Its sprites stay raised and its collider on for the whole animation.
#include "processing/BottleDragAndAnimation.h"

#include "platform/animation.h"
#include "platform/collider.h"
#include "platform/engine.h"
#include "processing/CounterForCola.h"
#include "processing/cola_drag.h"
#include "processing/station_ops.h"

namespace fizz {

void BottleDragAndAnimation::describe(ClassBuilder<BottleDragAndAnimation>& c) {
  c.field("objectInitialPosition", &BottleDragAndAnimation::objectInitialPosition);
  c.field("stop", &BottleDragAndAnimation::stop);
  c.field("cap", &BottleDragAndAnimation::cap);
  c.field("oil", &BottleDragAndAnimation::oil);
  c.field("cinnamonbowl", &BottleDragAndAnimation::cinnamonbowl);
  c.field("citrus", &BottleDragAndAnimation::citrus);
  c.field("kolanul", &BottleDragAndAnimation::kolanul);
  c.field("vanilla", &BottleDragAndAnimation::vanilla);
}

void BottleDragAndAnimation::start() { objectInitialPosition = object().transform().position(); }
void BottleDragAndAnimation::press() { station::raiseSprites(object()); }
void BottleDragAndAnimation::drag() { cola::dragStep(object(), stop); }
void BottleDragAndAnimation::release() { cola::release(object(), stop, objectInitialPosition); }

void BottleDragAndAnimation::setOthers(bool on) {
  for (auto* h : {&cinnamonbowl, &citrus, &kolanul, &vanilla}) cola::setOther(h->get(), on);
}

void BottleDragAndAnimation::touch(Collider& other) {
  SceneObject& bottle = object();
  if (auto* anim = bottle.get<AnimationPlayer>()) anim->setEnabled(false);
  setOthers(false);
  stop = true;
  Handle<BoxCollider> touched = other.object().get<BoxCollider>();
  if (touched) touched->setEnabled(false);

  TweenEngine& tw = engine().tweens();
  Handle<BottleDragAndAnimation> self = this;
  const Vec3 at = bottle.transform().position();

  // Last steps: shaking with the oil running, then leaving.
  auto shake = [self, touched] {
    BottleDragAndAnimation* b = self.get();
    if (!b) return;
    if (SceneObject* o = b->oil.get()) o->setActive(true);
    b->engine()
        .tweens()
        .localMove(b->object(), {1.249f, 0.35f, 0}, 0.4f)
        .loops(8, LoopType::BackAndForth)
        .onComplete([self, touched] {
          BottleDragAndAnimation* bb = self.get();
          if (!bb) return;
          if (SceneObject* o = bb->oil.get()) o->setActive(false);
          bb->engine().tweens().localMoveAxis(bb->object(), Axis::X, 6.23f, 1.0f).onComplete([self, touched] {
            BottleDragAndAnimation* last = self.get();
            if (!last) return;
            station::lowerSprites(last->object());
            last->setOthers(true);
            CounterForCola::count += 1;
            if (touched) touched->setEnabled(true);
            last->engine().destroy(last->object());
          });
        });
  };
  auto tip = [self, shake] {
    BottleDragAndAnimation* b = self.get();
    if (!b) return;
    TweenEngine& t = b->engine().tweens();
    if (SceneObject* c = b->cap.get()) t.localMoveAxis(*c, Axis::X, 6.23f, 1.0f);
    t.localRotate(b->object(), {0, 0, 112.864f}, 1.0f);
    t.localMove(b->object(), {1.37f, 0.5f, 0}, 1.0f).onComplete(shake);
  };
  // The cap goes to the bottle's world point (plus 3.03 up) taken as a local
  // position; without a cap, a tween to where the bottle stands keeps the time.
  if (SceneObject* c = cap.get())
    tw.localMove(*c, {at.x, at.y + 3.03f, 0}, 1.0f).onComplete(tip);
  else
    tw.localMove(bottle, bottle.transform().localPosition(), 1.0f).onComplete(tip);
}

}  // namespace fizz
