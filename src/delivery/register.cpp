// Every script class of the delivery subsystem, registered by name.
#include "delivery/register.h"

#include "delivery/BottleDrag.h"
#include "delivery/CameraFollow.h"
#include "delivery/RepositionBottles.h"
#include "delivery/Shelf1.h"
#include "delivery/Shelf2.h"

namespace fizz {
void registerDeliveryScripts(ScriptRegistry& r) {
  r.add<CameraFollow>();
  r.add<RepositionBottles>();
  r.add<BottleDrag>();
  r.add<Shelf1>();
  r.add<Shelf2>();
}
}  // namespace fizz
