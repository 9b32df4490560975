// The kept rack is hidden during the drive; it is found among hidden roots
// and only read.
#include "delivery/TruckCargo.h"

#include "engine/engine.h"
#include "station/set_look.h"

namespace fizz {

FIZZ_REGISTER_SCRIPT(TruckCargo);

namespace {
const char* const kSets[3] = {"BottleSet1", "BottleSet1 (1)", "BottleSet1 (2)"};
constexpr int kFirstOrder = 3;  // over the truck (order 2), under the doors' leaves
}  // namespace

void TruckCargo::describe(ClassBuilder<TruckCargo>& c) { c.field("places", &TruckCargo::places); }

void TruckCargo::start() {
  const SceneObject* rack = engine().findPath("Bottles");
  if (!rack) return;
  for (std::size_t k = 0; k < places.size() && k < 3; ++k) {
    const SceneObject* set = rack->findChild(kSets[k]);
    if (SceneObject* place = places[k].get(); set && place)
      station::copySetLook(engine(), *set, *place, "Props", kFirstOrder);
  }
}

}  // namespace fizz
