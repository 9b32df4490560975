// Registers the script classes of the packing subsystem.
#pragma once

#include "platform/script.h"

namespace fizz {
void registerPackingScripts(ScriptRegistry& registry);
}  // namespace fizz
