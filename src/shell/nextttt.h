// nextttt: the shop's button back to the level selection, through the loading
// screen. Unlocks nothing: the shop is the last scene of the game.
#pragma once

#include "engine/script.h"

namespace fizz {

class nextttt : public Script {
  FIZZ_SCRIPT(nextttt)
 public:
  static void describe(ClassBuilder<nextttt>&) {}
  void press() override;
};

}  // namespace fizz
