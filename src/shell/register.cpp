// Every script class of the shell subsystem, registered by name.
#include "shell/register.h"

namespace fizz {
void registerShellScripts(ScriptRegistry& /*registry*/) {}
}  // namespace fizz
