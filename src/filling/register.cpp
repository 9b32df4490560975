// Every script class of the filling subsystem, registered by name.
#include "filling/register.h"

#include "filling/Cap1.h"
#include "filling/Cap2.h"
#include "filling/Cap3.h"
#include "filling/Cap4.h"

namespace fizz {
void registerFillingScripts(ScriptRegistry& r) {
  r.add<Cap1>();
  r.add<Cap2>();
  r.add<Cap3>();
  r.add<Cap4>();
}
}  // namespace fizz
