// The set drags' shared steps. The pointer's world point is taken at depth 0
// (on the camera's plane); the grab offset keeps the set where it was
// caught. The slide's end hands the truck's trigger back for the next set.
#include "packing/set_drag.h"

#include <string>

#include "packing/Drag.h"
#include "packing/packing_ops.h"
#include "engine/collider.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/sequence.h"
#include "station/ops.h"

namespace fizz::setdrag {

void start(SceneObject& set, Fields f) {
  std::vector<Sprite*> all;
  set.getInChildren<Sprite>(all, true);
  f.sprites.clear();
  f.orders.clear();
  for (Sprite* s : all) {
    f.sprites.emplace_back(s);
    f.orders.push_back(s->sortingOrder);
  }
}

namespace {
void restoreOrders(Fields f, int raise) {
  for (std::size_t k = 0; k < f.sprites.size() && k < f.orders.size(); ++k)
    if (Sprite* s = f.sprites[k].get()) s->sortingOrder = f.orders[k] + raise;
}
}  // namespace

void press(SceneObject& set, Fields f) {
  const Vec3 at = set.transform().position();
  f.offset = at - packing::pointerOnCameraPlane();
  f.objectInitialPosition = at;
  restoreOrders(f, 10);
}

void drag(SceneObject& set, Fields f, bool stop) {
  if (stop) return;
  set.transform().setPosition(packing::pointerOnCameraPlane() + f.offset);
}

void release(SceneObject& set, Fields f, bool stop) {
  if (stop) return;
  set.transform().setPosition(f.objectInitialPosition);
  restoreOrders(f, 0);
}

void touch(SceneObject& set, Collider& other, bool& stop, Handle<Script> owner) {
  stop = true;
  Handle<BoxCollider> touched = other.object().get<BoxCollider>();
  Handle<BoxCollider> own = set.get<BoxCollider>();
  if (touched) touched->setEnabled(false);
  if (own) own->setEnabled(false);
  station::shiftSprites(set, -20);
  Script* script = owner.get();
  if (!script) return;
  Handle<SceneObject> s = &set;
  Sequence(*script)
      .then([s] { return s ? s.get()->engine().tweens().localMove(*s.get(), kInTruck, 2.0f) : Tween(); })
      .then([touched, own] {
        if (touched) touched->setEnabled(true);
        if (own) own->setEnabled(false);
        Drag::counter += 1;
        Log::debug(std::to_string(Drag::counter));
      })
      .start();
}

}  // namespace fizz::setdrag
