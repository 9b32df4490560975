// The cinnamon bowl: 1 s tipping over the target, 1 s of cinnamon sliding
// in, 1 s leaving; then counted and destroyed.
#include "processing/CinamonBowl.h"

#include "platform/animation.h"
#include "platform/collider.h"
#include "platform/engine.h"
#include "processing/CounterForCola.h"
#include "processing/cola_drag.h"
#include "processing/station_ops.h"

namespace fizz {

void CinamonBowl::describe(ClassBuilder<CinamonBowl>& c) {
  c.field("objectInitialPosition", &CinamonBowl::objectInitialPosition);
  c.field("stop", &CinamonBowl::stop);
  c.field("cinnamon", &CinamonBowl::cinnamon);
  c.field("oil", &CinamonBowl::oil);
  c.field("citrus", &CinamonBowl::citrus);
  c.field("kolanul", &CinamonBowl::kolanul);
  c.field("vanilla", &CinamonBowl::vanilla);
}

void CinamonBowl::start() { objectInitialPosition = object().transform().position(); }
void CinamonBowl::press() { station::raiseSprites(object()); }
void CinamonBowl::drag() { cola::dragStep(object(), stop); }
void CinamonBowl::release() { cola::release(object(), stop, objectInitialPosition); }

void CinamonBowl::setOthers(bool on) {
  for (auto* h : {&oil, &citrus, &kolanul, &vanilla}) cola::setOther(h->get(), on);
}

void CinamonBowl::touch(Collider& other) {
  setOthers(false);
  SceneObject& bowl = object();
  if (auto* anim = bowl.get<AnimationPlayer>()) anim->setEnabled(false);
  stop = true;
  station::lowerSprites(bowl);
  Handle<Collider> own = bowl.get<Collider>();
  Handle<BoxCollider> touched = other.object().get<BoxCollider>();
  if (own) own->setEnabled(false);
  if (touched) touched->setEnabled(false);

  TweenEngine& tw = engine().tweens();
  Handle<CinamonBowl> self = this;
  tw.rotateBy(bowl, {0, 0, -101.891f}, 1.0f);
  tw.localMove(bowl, {-0.53f, 0.67f, -0.515625f}, 1.0f).onComplete([self, own, touched] {
    CinamonBowl* b = self.get();
    if (!b) return;
    auto leave = [self, own, touched] {
      CinamonBowl* bb = self.get();
      if (!bb) return;
      bb->engine().tweens().localMoveAxis(bb->object(), Axis::X, 20, 1.0f).onComplete([self, own, touched] {
        CinamonBowl* last = self.get();
        if (!last) return;
        CounterForCola::count += 1;
        last->stop = false;
        if (touched) touched->setEnabled(true);
        if (own) own->setEnabled(true);
        last->setOthers(true);
        last->engine().destroy(last->object());
      });
    };
    SceneObject* c = b->cinnamon.get();
    if (!c) {
      leave();
      return;
    }
    b->engine().tweens().localMove(*c, {1.79f, 1.221f, 0}, 1.0f).onComplete([self, leave] {
      if (CinamonBowl* bb = self.get())
        if (SceneObject* cc = bb->cinnamon.get()) bb->engine().destroy(*cc);
      leave();
    });
  });
}

}  // namespace fizz
