// The screwdriver's drag. Its release writes the recorded world position as
// a local one: the scene hangs it under a parent that sits at the world
// origin once the panel is open, so the two agree.
#include "packing/DragScrew.h"

#include "packing/packing_ops.h"
#include "platform/object.h"
#include "shell/Indicator.h"

namespace fizz {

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
  Indicator::pointTheHint({0.43f, -1.16f}, 0, {-3.01f, -1.16f});
}

void DragScrew::drag() {
  if (stop) object().transform().setPosition(packing::pointerWorld(10));
}

void DragScrew::release() {
  if (!stop) return;
  object().transform().setLocalPosition(objectInitialPosition);
  Indicator::pointTheHint({2.74f, -0.16f}, 0, {2.74f, 0});
}

}  // namespace fizz
