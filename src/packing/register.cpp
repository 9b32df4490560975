// Every script class of the packing subsystem, registered by name.
#include "packing/register.h"

#include "packing/BackDoorTrigger.h"
#include "packing/Dra.h"
#include "packing/Drag.h"
#include "packing/DragScrew.h"
#include "packing/GetBottles.h"
#include "packing/HandleOn.h"
#include "packing/MachineMiniGame.h"
#include "packing/NextDelivery.h"
#include "packing/Screw1.h"
#include "packing/Screw2.h"
#include "packing/back.h"
#include "packing/drag2.h"
#include "packing/front.h"

namespace fizz {
void registerPackingScripts(ScriptRegistry& r) {
  r.add<GetBottles>();
  r.add<MachineMiniGame>();
  r.add<DragScrew>();
  r.add<Screw1>();
  r.add<Screw2>();
  r.add<HandleOn>();
  r.add<NextDelivery>();
  r.add<Drag>();
  r.add<Dra>();
  r.add<drag2>();
  r.add<BackDoorTrigger>();
  r.add<front>();
  r.add<back>();
}
}  // namespace fizz
