// RepositionBottles: the shop's layout of the kept bottle rack. At the
// shop's start it stands the first bottle set at the front place and the
// other two further left, gives every bottle a collider and a new
// BottleDrag, locks the capping contacts and points the hint at the
// shelves.
#pragma once

#include "engine/script.h"
#include "station/hint.h"

namespace fizz {

class RepositionBottles : public Script {
  FIZZ_SCRIPT(RepositionBottles)
 public:
  // The hand on the lower shelf's left end, where the bottles go.
  static constexpr station::HintSpot kShelves{{-0.88f, -0.21f}, -134.835f, {-0.7f, -0.21f}};

  static void describe(ClassBuilder<RepositionBottles>&) {}
  void start() override;
};

}  // namespace fizz
