// Every script class of the filling subsystem, registered by name.
#include "filling/register.h"

#include "filling/CapDestroyer.h"
#include "filling/CapTap.h"
#include "filling/FillingMachine.h"
#include "filling/FindBottles.h"
#include "filling/JuiceMachineHandle.h"

namespace fizz {
void registerFillingScripts(ScriptRegistry& r) {
  r.add<FillingMachine>();
  r.add<JuiceMachineHandle>();
  r.add<FindBottles>();
  r.add<CapTap>();
  r.add<CapDestroyer>();
}
}  // namespace fizz
