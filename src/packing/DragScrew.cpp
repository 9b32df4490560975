// The screwdriver's drag. A release off the screws puts it back at its rest
// place, the local position the scene gives it.
#include "packing/DragScrew.h"

#include "packing/hints.h"
#include "engine/object.h"
#include "station/ops.h"

namespace fizz {

FIZZ_REGISTER_SCRIPT(DragScrew);

bool DragScrew::stop = true;

void DragScrew::describe(ClassBuilder<DragScrew>& c) {
  c.field("objectInitialPosition", &DragScrew::objectInitialPosition);
  c.state("stop", &DragScrew::stop);
}

// The rest place is the scene's: a press during the panel's slide would
// otherwise record a point on the way.
void DragScrew::awake() { objectInitialPosition = object().transform().localPosition(); }

void DragScrew::press() { station::pointHint(packing::kScrewPath); }

void DragScrew::drag() {
  if (stop) station::followPointer(object());
}

void DragScrew::release() {
  if (!stop) return;
  object().transform().setLocalPosition(objectInitialPosition);
  station::pointHint(packing::kOnScrewdriver);
}

}  // namespace fizz
