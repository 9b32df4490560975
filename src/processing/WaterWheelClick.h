// WaterWheelClick: the water-tank wheel "Water Tank Wheel". Its press opens
// the pipe wheel and starts the fill: the tank's level grows by 0.01 a
// frame while the wheel turns, until it passes 1.3.
#pragma once

#include "engine/animation.h"
#include "engine/script.h"
#include "engine/sound.h"

namespace fizz {

class WaterWheelClick : public Script {
  FIZZ_SCRIPT(WaterWheelClick)
 public:
  static constexpr float kFull = 1.3f;
  static constexpr float kStep = 0.01f;  // per frame

  Handle<SoundSource> watersound;

  static bool waterWheelClick;  // the tank is filling
  static Handle<AnimationPlayer> anim;
  static float i;  // the level while filling

  static void describe(ClassBuilder<WaterWheelClick>& c);
  void press() override;
  void frame() override;
};

}  // namespace fizz
