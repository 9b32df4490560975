// The first set's truck-loading drag and the shared load count.
#include "packing/Drag.h"

#include "platform/object.h"

namespace fizz {

FIZZ_REGISTER_SCRIPT(Drag);

bool Drag::stop = false;
int Drag::counter = 0;

void Drag::describe(ClassBuilder<Drag>& c) {
  c.field("objectInitialPosition", &Drag::objectInitialPosition);
  c.field("offset", &Drag::offset);
  c.state("stop", &Drag::stop);
  c.state("counter", &Drag::counter);
}

}  // namespace fizz
