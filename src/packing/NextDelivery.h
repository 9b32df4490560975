// NextDelivery: the completion button of "Packing", shown once both truck
// doors are shut. Unlocks "Delivery", gives the loaded sets' sprites back the
// 10 the loading left them below their own orders, hides the three sets and
// returns to the level selection through the loading screen.
#pragma once

#include "engine/script.h"

namespace fizz {

class NextDelivery : public Script {
  FIZZ_SCRIPT(NextDelivery)
 public:
  static void describe(ClassBuilder<NextDelivery>& c);
  void press() override;
};

}  // namespace fizz
