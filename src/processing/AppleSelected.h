// AppleSelected: the "Apple" flavour choice. Its flag `appleSelected` says the
// apple flavour is chosen; it keeps the last choice across scenes and
// visits until another choice is pressed.
#pragma once

#include "engine/script.h"
#include "run/run_state.h"

namespace fizz {

class AppleSelected : public Script {
  FIZZ_SCRIPT(AppleSelected)
 public:
  static inline bool& appleSelected = run::state.appleSelected;

  static void describe(ClassBuilder<AppleSelected>& c);
  void start() override;
  void press() override;
};

}  // namespace fizz
