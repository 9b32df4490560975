// TruckLoad: the truck's hold in "Packing". A loaded set slides to one spot
// in the truck, behind the truck's side, so the hold shows each load as a
// crate of its own: the set's look (the child's flavour, labels and caps)
// copied into the next free place, the front-most first.
#pragma once

#include <vector>

#include "engine/script.h"

namespace fizz {

class TruckLoad : public Script {
  FIZZ_SCRIPT(TruckLoad)
 public:
  std::vector<Handle<SceneObject>> places;  // the crate places in the hold, filled in this order

  static void describe(ClassBuilder<TruckLoad>& c);
  void frame() override;

 private:
  std::vector<Handle<SceneObject>> shown_;  // the sets shown so far, in their places' order
};

}  // namespace fizz
