// Drag: the truck-loading drag of "BottleSet1", carried by the bottle rack.
// It holds the load count `counter` that the three set drags share; each
// drag class has its own `stop` flag.
#pragma once

#include "packing/set_drag.h"

namespace fizz {

class Drag : public SetDrag<Drag> {
  FIZZ_SCRIPT(Drag)
 public:
  static inline int counter = 0;  // sets that finished sliding into the truck

  static void describe(ClassBuilder<Drag>& c);
  // Unlike the other two set drags, this one leaves its own flag alone at start.
  void start() override { startSet(); }
};

}  // namespace fizz
