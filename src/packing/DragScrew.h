// DragScrew: the screwdriver of the repair panel. It follows the finger
// while `stop` allows it; let go anywhere but on a screw it goes back to the
// place recorded at its first press. While a screw holds it, `stop` is clear
// and drags and releases do nothing.
#pragma once

#include "engine/script.h"

namespace fizz {

class DragScrew : public Script {
  FIZZ_SCRIPT(DragScrew)
 public:
  // The screwdriver may be dragged (cleared while a screw has it).
  static bool stop;

  static void describe(ClassBuilder<DragScrew>& c);
  void press() override;
  void drag() override;
  void release() override;

 private:
  Vec3 objectInitialPosition{};  // world position at the first press
  int i = 0;                     // 1 once that press is recorded
};

}  // namespace fizz
