// Registers the script classes of the shell subsystem.
#pragma once

#include "platform/script.h"

namespace fizz {
void registerShellScripts(ScriptRegistry& registry);
}  // namespace fizz
