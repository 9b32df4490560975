// Every script class of the packing subsystem, registered by name.
#include "packing/register.h"

namespace fizz {
void registerPackingScripts(ScriptRegistry& r) { (void)r; }
}  // namespace fizz
