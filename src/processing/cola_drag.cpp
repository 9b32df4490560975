// Cola ingredient drags. The hint's start and bob are the same point, so it
// stands still over the target while an ingredient is carried.
#include "processing/cola_drag.h"

#include "platform/object.h"
#include "processing/station_ops.h"
#include "shell/Indicator.h"

namespace fizz::cola {

void dragStep(SceneObject& item, bool blocked) {
  if (blocked) return;
  Indicator::pointTheHint({9.66f, 0.11f}, 130, {9.66f, 0.11f});
  station::followPointer(item);
}

void release(SceneObject& item, bool blocked, Vec3 start) {
  Indicator::hideTheHint();
  if (blocked) return;
  station::lowerSprites(item);
  item.transform().setPosition(start);
}

void setOther(SceneObject* other, bool on) { station::setCollider(other, on); }

}  // namespace fizz::cola
