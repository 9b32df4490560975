// Registers the script classes of the ads subsystem.
#pragma once

#include "engine/script.h"

namespace fizz {
void registerAdsScripts(ScriptRegistry& registry);
}  // namespace fizz
