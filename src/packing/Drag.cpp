// The first set's truck-loading drag and the shared load count.
#include "packing/Drag.h"

namespace fizz {

FIZZ_REGISTER_SCRIPT(Drag);

void Drag::describe(ClassBuilder<Drag>& c) {
  SetDrag::describe(c);
  c.state("counter", &Drag::counter);
}

}  // namespace fizz
