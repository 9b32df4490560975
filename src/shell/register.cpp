// Every script class of the shell subsystem, registered by name.
#include "shell/register.h"

#include "shell/Indicator.h"
#include "shell/SoundManager.h"

namespace fizz {
void registerShellScripts(ScriptRegistry& r) {
  r.add<Indicator>();
  r.add<SoundManager>();
}
}  // namespace fizz
