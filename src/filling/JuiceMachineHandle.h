// JuiceMachineHandle: keeps the animation of one moving part of the filling
// machine playing, whatever else switches its player off.
#pragma once

#include "engine/animation.h"
#include "engine/script.h"

namespace fizz {

class JuiceMachineHandle : public Script {
  FIZZ_SCRIPT(JuiceMachineHandle)
 public:
  static void describe(ClassBuilder<JuiceMachineHandle>&) {}
  void start() override;
  void frame() override;

 private:
  Handle<AnimationPlayer> anim;
};

}  // namespace fizz
