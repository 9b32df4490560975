// Next: the completion button of "bottleFilling": unlocks "Packing" and
// returns to the level selection through the loading screen.
#pragma once

#include "engine/script.h"

namespace fizz {

class Next : public Script {
  FIZZ_SCRIPT(Next)
 public:
  static void describe(ClassBuilder<Next>&) {}
  void press() override;
};

}  // namespace fizz
