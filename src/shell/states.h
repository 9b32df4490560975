// states: the four station unlock flags, cleared in every new process, set
// by the completion buttons and never cleared or saved. "Processing" has no
// flag: it is always open. Its start handler fixes the camera's aspect.
#pragma once

#include "engine/script.h"
#include "run/run_state.h"

namespace fizz {

class states : public Script {
  FIZZ_SCRIPT(states)
 public:
  static inline bool& labelling1 = run::state.labelling1;      // opens "Labeling"
  static inline bool& bottlefilling1 = run::state.bottlefilling1;  // opens "bottleFilling"
  static inline bool& packing1 = run::state.packing1;      // opens "Packing"
  static inline bool& delivery1 = run::state.delivery1;      // opens "Delivery"

  static void describe(ClassBuilder<states>& c);
  void start() override;
};

}  // namespace fizz
