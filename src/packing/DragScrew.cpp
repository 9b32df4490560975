// The screwdriver's drag. Its release writes the recorded world position as
// a local one: the scene hangs it under a parent that sits at the world
// origin once the panel is open, so the two agree.
#include "packing/DragScrew.h"

#include "packing/hints.h"
#include "engine/object.h"
#include "station/ops.h"

namespace fizz {

FIZZ_REGISTER_SCRIPT(DragScrew);

bool DragScrew::stop = true;

void DragScrew::describe(ClassBuilder<DragScrew>& c) {
  c.field("objectInitialPosition", &DragScrew::objectInitialPosition);
  c.field("i", &DragScrew::i);
  c.state("stop", &DragScrew::stop);
}

void DragScrew::press() {
  if (i == 0) {
    objectInitialPosition = object().transform().position();
    i = 1;
  }
  station::pointHint(packing::kScrewPath);
}

void DragScrew::drag() {
  if (stop) station::followPointer(object());
}

void DragScrew::release() {
  if (!stop) return;
  object().transform().setLocalPosition(objectInitialPosition);
  station::pointHint(packing::kOnScrewdriver);
}

}  // namespace fizz
