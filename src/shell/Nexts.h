// Nexts: the completion button of the "Delivery" drive: shows the kept rack
// again and goes on to the shop "DeliverySubScene" through the loading screen.
#pragma once

#include "engine/script.h"

namespace fizz {

class Nexts : public Script {
  FIZZ_SCRIPT(Nexts)
 public:
  static void describe(ClassBuilder<Nexts>&) {}
  void press() override;
};

}  // namespace fizz
