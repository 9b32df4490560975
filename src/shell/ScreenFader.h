// ScreenFader: a full-screen overlay that fades its scene in from opaque
// (direction -1) and, once turned with sceneLoaded(+1), out again. The alpha
// moves by FadingSpeed per second of unscaled frame time in each drawing
// pass (a stopped time scale does not hold it) and stays within 0..1. `instance` is the most recently awakened fader.
#pragma once

#include "engine/script.h"

namespace fizz {

class ScreenFader : public Script {
  FIZZ_SCRIPT(ScreenFader)
 public:
  static Handle<ScreenFader> instance;

  Art FadingTexture;         // drawn over the whole screen, normally plain black
  float FadingSpeed = 0.8f;  // alpha change per second
  float a = 1.0f;            // 0 invisible, 1 opaque
  int Depth = -1000;         // overlay depth; lower is more in front
  int FadingDirection = -1;  // -1 fades in (alpha falls), +1 fades out (alpha rises)

  void sceneLoaded(int direction);

  static void describe(ClassBuilder<ScreenFader>& c);
  void awake() override;
  void drawOverlay() override;

 private:
  Color color_{1, 1, 1, 1};  // the overlay colour; its alpha follows `a`
};

}  // namespace fizz
