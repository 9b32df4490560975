// Every script class of the labeling subsystem, registered by name.
#include "labeling/register.h"

namespace fizz {
void registerLabelingScripts(ScriptRegistry& r) { (void)r; }
}  // namespace fizz
