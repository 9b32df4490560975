// CounterForCola: watches the cola ingredients. At the fifth it cheers, pans
// the camera back and, when the pan ends, lets the colour bar fill
// (`fillColor`) and ends the mini-game copy, itself included.
#pragma once

#include "engine/script.h"

namespace fizz {

class CounterForCola : public Script {
  FIZZ_SCRIPT(CounterForCola)
 public:
  static constexpr int kIngredients = 5;

  static int count;
  static bool fillColor;

  static void describe(ClassBuilder<CounterForCola>& c);
  void frame() override;
};

}  // namespace fizz
