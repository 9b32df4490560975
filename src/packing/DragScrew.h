// DragScrew: the screwdriver of the repair panel. It follows the finger
// while `stop` allows it; let go anywhere but on a screw it goes back to its
// rest place, the local position the scene file gives it. While a screw holds it, `stop` is clear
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
  void awake() override;
  void press() override;
  void drag() override;
  void release() override;

 private:
  Vec3 objectInitialPosition{};  // the rest place, local, as the scene has it
};

}  // namespace fizz
