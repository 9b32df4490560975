// FreezeGlassTextureAnimator: the frost of the freezing glass. Its animation
// player (off at first) is taken at the start; the lever enables it.
#pragma once

#include "engine/animation.h"
#include "engine/script.h"

namespace fizz {

class FreezeGlassTextureAnimator : public Script {
  FIZZ_SCRIPT(FreezeGlassTextureAnimator)
 public:
  static Handle<AnimationPlayer> animator;

  static void describe(ClassBuilder<FreezeGlassTextureAnimator>& c);
  void start() override;
};

}  // namespace fizz
