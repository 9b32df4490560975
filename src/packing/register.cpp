// Every script class of the packing subsystem, registered by name.
#include "packing/register.h"

#include "packing/DragScrew.h"
#include "packing/GetBottles.h"
#include "packing/HandleOn.h"
#include "packing/MachineMiniGame.h"
#include "packing/NextDelivery.h"
#include "packing/Screw1.h"
#include "packing/Screw2.h"

namespace fizz {
void registerPackingScripts(ScriptRegistry& r) {
  r.add<GetBottles>();
  r.add<MachineMiniGame>();
  r.add<DragScrew>();
  r.add<Screw1>();
  r.add<Screw2>();
  r.add<HandleOn>();
  r.add<NextDelivery>();
}
}  // namespace fizz
