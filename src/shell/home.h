// home: the shop's button back to the main menu, through the loading screen.
// Unlocks nothing.
#pragma once

#include "engine/script.h"

namespace fizz {

class home : public Script {
  FIZZ_SCRIPT(home)
 public:
  static void describe(ClassBuilder<home>&) {}
  void press() override;
};

}  // namespace fizz
