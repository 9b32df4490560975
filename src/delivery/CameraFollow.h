// CameraFollow: the main camera of the "Delivery" drive. It trails the truck
// "Car" once the truck is past x -9.42 and, when the truck's drive ends on
// x 2.12, stops the wheels, opens the doors, stops the engine and shows the
// station's completion button.
#pragma once

#include "engine/script.h"
#include "engine/sound.h"

namespace fizz {

class CameraFollow : public Script {
  FIZZ_SCRIPT(CameraFollow)
 public:
  Handle<SceneObject> nextScene;  // the completion button (Nexts), hidden at start
  Handle<SoundSource> sound;      // the engine sound, playing from the start

  static constexpr float kFollowFrom = -9.42f;  // the truck's x past which the camera moves
  static constexpr float kArrival = 2.12f;      // the drive clip's last x
  static constexpr float kCameraZ = -10;

  static void describe(ClassBuilder<CameraFollow>& c);
  void start() override;
  void lateFrame() override;
};

}  // namespace fizz
