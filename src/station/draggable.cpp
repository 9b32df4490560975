// The carried object's press, drag steps and release.
#include "station/draggable.h"

#include "engine/object.h"
#include "station/ops.h"

namespace fizz::station {

// Carries an object with the pointer: the start position and the offset taken at the press are
// kept here for the later drag steps and the release.
void Draggable::start() { objectInitialPosition = object().transform().position(); }

void Draggable::press() {
  if (rules_.raise) raiseSprites(object());
  if (rules_.grabOffset) grab_ = object().transform().position() - pointerWorld(engine());
}

void Draggable::drag() {
  if (dragBlocked()) return;
  if (rules_.carryHint) pointHint(*rules_.carryHint);
  if (rules_.height) {
    const Vec3 p = pointerWorld(engine());
    // With grabOffset, an object at x 3 pressed at 2.8 stands at 5.2 when the pointer reaches 5.
    object().transform().setPosition({p.x + grab_.x, *rules_.height, 0});
  } else {
    followPointer(object(), grab_);
  }
  dragged();
}

void Draggable::release() {
  if (!dragBlocked()) {
    if (rules_.raise) lowerSprites(object());
    if (rules_.backOnRelease) object().transform().setPosition(objectInitialPosition);
  }
  released();
}

}  // namespace fizz::station
