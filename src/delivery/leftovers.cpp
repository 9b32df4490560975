// What a shop visit left half-way must not carry into the next one. The cap
// lock, which the shop's layout sets, is the run state's. The drive has no
// class-level state.
#include "delivery/leftovers.h"

#include "delivery/BottleDrag.h"
#include "delivery/Shelf1.h"

namespace fizz {

const station::Leftovers& deliveryLeftovers() {
  static const station::Leftovers list =
      station::Leftovers()
          .add("BottleDrag::dragEnable", BottleDrag::dragEnable, true,
               "a glide cut short by leaving the shop never reopened the drag lock: no bottle would follow the "
               "finger again")
          .add("Shelf1::count", Shelf1::count, 0, "bottles shelved last time would skip the shop's steps");
  return list;
}

}  // namespace fizz
