// GrapesSelect: the "Grapes" flavour choice. Its flag `grapesSelected` says the
// grapes flavour is chosen; it keeps the last choice across scenes and
// visits until another choice is pressed.
#pragma once

#include "engine/script.h"
#include "run/run_state.h"

namespace fizz {

class GrapesSelect : public Script {
  FIZZ_SCRIPT(GrapesSelect)
 public:
  static inline bool& grapesSelected = run::state.grapesSelected;

  static void describe(ClassBuilder<GrapesSelect>& c);

  void press() override;
};

}  // namespace fizz
