// WaterPipeWheelClick: the pipe wheel "Wheel" under "Water Pipe". Its press
// opens the sugar and, once the tank is full, lets the water run out through
// the pipe: the level shrinks by 0.01 a frame until it is below 0.
#pragma once

#include "engine/animation.h"
#include "engine/script.h"
#include "engine/sound.h"

namespace fizz {

class WaterPipeWheelClick : public Script {
  FIZZ_SCRIPT(WaterPipeWheelClick)
 public:
  static constexpr float kFull = 1.3f;
  static constexpr float kStep = 0.01f;  // per frame

  Handle<AnimationPlayer> anim;
  Handle<SoundSource> water;
  Handle<SoundSource> appreciate;

  static bool flowWater;  // the tank is draining
  static float i;         // the level while draining

  static void describe(ClassBuilder<WaterPipeWheelClick>& c);
  void start() override;
  void press() override;
  void frame() override;
};

}  // namespace fizz
