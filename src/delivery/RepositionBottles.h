// RepositionBottles: the shop's layout of the kept bottle rack. At the
// shop's start it stands the first bottle set at the front place and the
// other two further left, gives every bottle a collider and a new
// BottleDrag, locks the capping contacts and points the hint at the
// shelves.
#pragma once

#include "platform/script.h"

namespace fizz {

class RepositionBottles : public Script {
  FIZZ_SCRIPT(RepositionBottles)
 public:
  static void describe(ClassBuilder<RepositionBottles>&) {}
  void start() override;
};

}  // namespace fizz
