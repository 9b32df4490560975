// Watches `Drag.counter`; it is reset only here, when it reaches 3.
#include "packing/BackDoorTrigger.h"

#include "packing/Drag.h"
#include "packing/packing_ops.h"
#include "shell/Indicator.h"

namespace fizz {

void BackDoorTrigger::describe(ClassBuilder<BackDoorTrigger>& c) {
  c.field("front", &BackDoorTrigger::front);
  c.field("back", &BackDoorTrigger::back);
}

void BackDoorTrigger::frame() {
  if (Drag::counter != 3) return;
  packing::setCollider(front.get(), true);
  packing::setCollider(back.get(), true);
  Indicator::pointTheHint({7.92f, -0.26f}, 219.596f, {8.0f, -0.26f});
  Drag::counter = 0;
}

}  // namespace fizz
