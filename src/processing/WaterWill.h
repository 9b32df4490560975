// WaterWill: the water tank's water sprite. Its height is the tank's level;
// the two wheels grow and shrink it through `spriterendererComponent`.
#pragma once

#include "engine/script.h"
#include "engine/sprite.h"

namespace fizz {

class WaterWill : public Script {
  FIZZ_SCRIPT(WaterWill)
 public:
  static constexpr float kWidth = 0.15f;

  static Handle<Sprite> spriterendererComponent;

  static void describe(ClassBuilder<WaterWill>& c);
  void start() override;
};

}  // namespace fizz
