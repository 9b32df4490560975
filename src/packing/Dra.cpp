// The truck-loading drag of "BottleSet1 (1)".
#include "packing/Dra.h"

#include "platform/object.h"

namespace fizz {

FIZZ_REGISTER_SCRIPT(Dra);

bool Dra::stop = false;

void Dra::describe(ClassBuilder<Dra>& c) {
  c.field("objectInitialPosition", &Dra::objectInitialPosition);
  c.field("offset", &Dra::offset);
  c.state("stop", &Dra::stop);
}

}  // namespace fizz
