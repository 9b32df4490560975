// Every script class of the filling subsystem, registered by name.
#include "filling/register.h"

#include "filling/Cap1.h"
#include "filling/Cap2.h"
#include "filling/Cap3.h"
#include "filling/Cap4.h"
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
  r.add<Cap1>();
  r.add<Cap2>();
  r.add<Cap3>();
  r.add<Cap4>();
  r.add<CapTap>();
  r.add<CapDestroyer>();
}
}  // namespace fizz
