// What a shop visit left half-way must not carry into the next one. Not on
// the list: Shelf1::count, which Shelf1's own start handler puts back, and
// the cap lock, which the shop's layout sets anyway. The drive has no
// class-level state.
#include "delivery/leftovers.h"

#include "delivery/BottleDrag.h"

namespace fizz {

const station::Leftovers& deliveryLeftovers() {
  static const station::Leftovers list = station::Leftovers().add(
      "BottleDrag::dragEnable", BottleDrag::dragEnable, true,
      "a glide cut short by leaving the shop never reopened the drag lock: no bottle would follow the finger again");
  return list;
}

}  // namespace fizz
