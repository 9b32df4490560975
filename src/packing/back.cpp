// The back door's tap.
#include "packing/back.h"

#include "packing/front.h"
#include "engine/animation.h"
#include "station/ops.h"

namespace fizz {

// Shares one shutting step between both doors and counts each tap in front::a, which front::frame
// compares with exactly 2.
FIZZ_REGISTER_SCRIPT(back);

void doors::shut(SceneObject& door) {
  if (auto* a = door.get<AnimationPlayer>()) a->setEnabled(true);
  station::setCollider(&door, false);
  front::a += 1;
}

void back::describe(ClassBuilder<back>&) {}

void back::press() { doors::shut(object()); }

}  // namespace fizz
