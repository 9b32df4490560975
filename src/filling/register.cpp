// Every script class of the filling subsystem, registered by name.
#include "filling/register.h"

namespace fizz {
void registerFillingScripts(ScriptRegistry& r) { (void)r; }
}  // namespace fizz
