// Registers the script classes of the processing subsystem.
#pragma once

#include "platform/script.h"

namespace fizz {
void registerProcessingScripts(ScriptRegistry& registry);
}  // namespace fizz
