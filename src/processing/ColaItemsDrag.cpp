// A simple cola ingredient: 1 s into the target, then counted and removed.
#include "processing/ColaItemsDrag.h"

#include "platform/animation.h"
#include "platform/collider.h"
#include "platform/engine.h"
#include "processing/CounterForCola.h"
#include "processing/cola_drag.h"
#include "processing/station_ops.h"

namespace fizz {

bool ColaItemsDrag::stop = false;

void ColaItemsDrag::describe(ClassBuilder<ColaItemsDrag>& c) {
  c.field("objectInitialPosition", &ColaItemsDrag::objectInitialPosition);
  c.state("stop", &ColaItemsDrag::stop);
}

void ColaItemsDrag::start() { objectInitialPosition = object().transform().position(); }
void ColaItemsDrag::press() { station::raiseSprites(object()); }
void ColaItemsDrag::drag() { cola::dragStep(object(), stop); }
void ColaItemsDrag::release() { cola::release(object(), stop, objectInitialPosition); }

void ColaItemsDrag::touch(Collider& other) {
  SceneObject& item = object();
  if (auto* anim = item.get<AnimationPlayer>()) anim->setEnabled(false);
  stop = true;
  station::lowerSprites(item);
  Handle<Collider> own = item.get<Collider>();
  Handle<BoxCollider> touched = other.object().get<BoxCollider>();
  if (own) own->setEnabled(false);
  if (touched) touched->setEnabled(false);

  Handle<SceneObject> self = &item;
  Handle<ColaItemsDrag> script = this;
  engine().tweens().localMove(item, {0.07f, -0.806f, 0}, 1.0f).onComplete([self, script, own, touched] {
    CounterForCola::count += 1;
    stop = false;
    if (touched) touched->setEnabled(true);
    if (own) own->setEnabled(true);
    SceneObject* o = self.get();
    if (!o) return;
    if (ColaItemsDrag* s = script.get()) o->remove(s);
    o->engine().destroy(*o);
  });
}

}  // namespace fizz
