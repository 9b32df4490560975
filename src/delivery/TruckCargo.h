// TruckCargo: the truck's hold in the "Delivery" drive. It shows the kept
// rack's three sets as crates (the child's own bottles: flavour, labels and
// caps as Packing left them), one in each place, when the drive starts.
// Without a kept rack (the scene opened on its own) the hold stays empty.
#pragma once

#include <vector>

#include "engine/script.h"

namespace fizz {

class TruckCargo : public Script {
  FIZZ_SCRIPT(TruckCargo)
 public:
  std::vector<Handle<SceneObject>> places;  // the crate places, one per set in the rack's order

  static void describe(ClassBuilder<TruckCargo>& c);
  void start() override;
};

}  // namespace fizz
