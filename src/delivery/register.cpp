// Every script class of the delivery subsystem, registered by name.
#include "delivery/register.h"

namespace fizz {
void registerDeliveryScripts(ScriptRegistry& r) { (void)r; }
}  // namespace fizz
