// FlavorColorFill: the colour bar "Fill" of the flavour container. When a
// mini-game has ended it grows by 0.03 a frame in the flavour's colour up
// to about 1.23. `flavorColorBar` and `i` are reset by the mini-game button.
#pragma once

#include "engine/script.h"
#include "engine/sprite.h"

namespace fizz {

class FlavorColorFill : public Script {
  FIZZ_SCRIPT(FlavorColorFill)
 public:
  static constexpr float kWidth = 0.09f;
  static constexpr float kFull = 1.22f;
  static constexpr float kStep = 0.03f;  // per frame

  Color orangeColor{1.0f, 0.55f, 0.0f, 1};

  static Handle<Sprite> flavorColorBar;
  static float i;

  static void describe(ClassBuilder<FlavorColorFill>& c);
  void start() override;
  void frame() override;
};

}  // namespace fizz
