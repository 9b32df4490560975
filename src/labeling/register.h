// Registers the script classes of the labeling subsystem.
#pragma once

#include "platform/script.h"

namespace fizz {
void registerLabelingScripts(ScriptRegistry& registry);
}  // namespace fizz
