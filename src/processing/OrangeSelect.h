// OrangeSelect: the "Orange" flavour choice. Its flag `orangeSelected` says the
// orange flavour is chosen; it keeps the last choice across scenes and
// visits until another choice is pressed.
#pragma once

#include "engine/script.h"
#include "run/run_state.h"

namespace fizz {

class OrangeSelect : public Script {
  FIZZ_SCRIPT(OrangeSelect)
 public:
  static inline bool& orangeSelected = run::state.orangeSelected;

  static void describe(ClassBuilder<OrangeSelect>& c);

  void press() override;
};

}  // namespace fizz
