// The truck-loading drag of "BottleSet1 (2)".
#include "packing/drag2.h"

#include "platform/object.h"

namespace fizz {

FIZZ_REGISTER_SCRIPT(drag2);

bool drag2::stop = false;

void drag2::describe(ClassBuilder<drag2>& c) {
  c.field("objectInitialPosition", &drag2::objectInitialPosition);
  c.field("offset", &drag2::offset);
  c.state("stop", &drag2::stop);
}

}  // namespace fizz
