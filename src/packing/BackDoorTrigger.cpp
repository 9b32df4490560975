// Watches `Drag.counter`; it is reset only here, when it reaches 3.
#include "packing/BackDoorTrigger.h"

#include "packing/Drag.h"
#include "packing/hints.h"
#include "station/ops.h"

namespace fizz {

FIZZ_REGISTER_SCRIPT(BackDoorTrigger);

void BackDoorTrigger::describe(ClassBuilder<BackDoorTrigger>& c) {
  c.field("front", &BackDoorTrigger::front);
  c.field("back", &BackDoorTrigger::back);
}

void BackDoorTrigger::frame() {
  if (Drag::counter != 3) return;
  station::setCollider(front.get(), true);
  station::setCollider(back.get(), true);
  station::pointHint(packing::kOnDoors);
  Drag::counter = 0;
}

}  // namespace fizz
