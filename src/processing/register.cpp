// Every script class of the processing subsystem, registered by name.
#include "processing/register.h"

namespace fizz {
void registerProcessingScripts(ScriptRegistry& /*registry*/) {}
}  // namespace fizz
