// Registers the script classes of the delivery subsystem.
#pragma once

#include "platform/script.h"

namespace fizz {
void registerDeliveryScripts(ScriptRegistry& registry);
}  // namespace fizz
