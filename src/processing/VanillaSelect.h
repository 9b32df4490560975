// VanillaSelect: the "vanilla" flavour choice, which makes the cola drink.
// Its flag `vanilaSelected` says it is chosen; it keeps the last choice
// across scenes and visits until another choice is pressed.
#pragma once

#include "engine/script.h"
#include "run/run_state.h"

namespace fizz {

class VanillaSelect : public Script {
  FIZZ_SCRIPT(VanillaSelect)
 public:
  static inline bool& vanilaSelected = run::state.vanilaSelected;

  static void describe(ClassBuilder<VanillaSelect>& c);

  void press() override;
};

}  // namespace fizz
