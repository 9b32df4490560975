// states: the four station unlock flags, cleared in every new process, set
// by the completion buttons and never cleared or saved. "Processing" has no
// flag: it is always open. Its start handler fixes the camera's aspect.
#pragma once

#include "engine/script.h"

namespace fizz {

class states : public Script {
  FIZZ_SCRIPT(states)
 public:
  static bool labelling1;      // opens "Labeling"
  static bool bottlefilling1;  // opens "bottleFilling"
  static bool packing1;        // opens "Packing"
  static bool delivery1;       // opens "Delivery"

  static void describe(ClassBuilder<states>& c);
  void start() override;
};

}  // namespace fizz
