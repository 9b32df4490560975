// Every script class of the packing subsystem, registered by name.
#include "packing/register.h"

#include "packing/Dra.h"
#include "packing/Drag.h"
#include "packing/drag2.h"

namespace fizz {
void registerPackingScripts(ScriptRegistry& r) {
  r.add<Drag>();
  r.add<Dra>();
  r.add<drag2>();
}
}  // namespace fizz
