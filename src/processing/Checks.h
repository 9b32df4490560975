// Checks: the Processing station's two gates. `selection` lets the flavour
// choices be pressed; `flavor` says a flavour has been chosen, which opens
// the mini-game button. Its start handler begins every visit of the station.
#pragma once

#include "engine/script.h"

namespace fizz {

class Checks : public Script {
  FIZZ_SCRIPT(Checks)
 public:
  static bool selection;
  static bool flavor;

  static void describe(ClassBuilder<Checks>& c);
  void start() override;
};

}  // namespace fizz
