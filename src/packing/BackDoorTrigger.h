// BackDoorTrigger: on the truck's loading trigger. Once the third set has
// slid into the truck it opens both doors to a tap, points the hint at them
// and starts the load count afresh.
#pragma once

#include "engine/script.h"

namespace fizz {

class BackDoorTrigger : public Script {
  FIZZ_SCRIPT(BackDoorTrigger)
 public:
  Handle<SceneObject> front;  // the truck's doors, colliders off at start
  Handle<SceneObject> back;

  static void describe(ClassBuilder<BackDoorTrigger>& c);
  void frame() override;
};

}  // namespace fizz
