// Registers the script classes of the filling subsystem.
#pragma once

#include "platform/script.h"

namespace fizz {
void registerFillingScripts(ScriptRegistry& registry);
}  // namespace fizz
