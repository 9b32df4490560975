// A set counts as loaded once it stands at its spot in the truck with its
// collider off (the slide's end); the hold reads nothing else of the loading.
#include "packing/TruckLoad.h"

#include <algorithm>
#include <cmath>

#include "packing/packing_ops.h"
#include "packing/set_drag.h"
#include "engine/collider.h"
#include "engine/engine.h"
#include "station/set_look.h"

namespace fizz {

FIZZ_REGISTER_SCRIPT(TruckLoad);

namespace {
// Front layer, under the doors' leaves.
constexpr int kFirstOrder = 1;

bool loaded(const SceneObject& set) {
  const Vec3 p = set.transform().localPosition();
  const Collider* c = set.get<Collider>();
  return std::fabs(p.x - setdrag::kInTruck.x) < 1e-3f && std::fabs(p.y - setdrag::kInTruck.y) < 1e-3f && c &&
         !c->enabled();
}
}  // namespace

void TruckLoad::describe(ClassBuilder<TruckLoad>& c) { c.field("places", &TruckLoad::places); }

void TruckLoad::frame() {
  if (shown_.size() >= places.size()) return;
  SceneObject* rack = engine().find("Bottles");
  if (!rack) return;
  for (const char* name : packing::kBottleSets) {
    SceneObject* set = rack->findChild(name);
    if (!set || !loaded(*set)) continue;
    if (std::any_of(shown_.begin(), shown_.end(), [&](const Handle<SceneObject>& h) { return h.get() == set; }))
      continue;
    SceneObject* place = places[shown_.size()].get();
    shown_.emplace_back(set);
    if (place) station::copySetLook(engine(), *set, *place, "Front", kFirstOrder);
    if (shown_.size() >= places.size()) return;
  }
}

}  // namespace fizz
