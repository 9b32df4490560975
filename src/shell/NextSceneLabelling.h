// NextSceneLabelling: the completion button of "Processing". Hides the hint,
// unlocks "Labeling" and returns to the level selection through the loading
// screen.
#pragma once

#include "engine/script.h"

namespace fizz {

class NextSceneLabelling : public Script {
  FIZZ_SCRIPT(NextSceneLabelling)
 public:
  static void describe(ClassBuilder<NextSceneLabelling>&) {}
  void press() override;
};

}  // namespace fizz
