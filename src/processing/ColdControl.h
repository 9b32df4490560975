// ColdControl: the "Cold" button under "Control". Its press puts the flames
// out, pushes the lever back off and arms it for cooling (`coldClicked`).
#pragma once

#include "engine/script.h"

namespace fizz {

class ColdControl : public Script {
  FIZZ_SCRIPT(ColdControl)
 public:
  Handle<SceneObject> handleobject;  // the lever, whose collider this opens
  Handle<SceneObject> handle;        // the lever, moved back to off
  Handle<SceneObject> fireParticle1, fireParticle2, fireParticle3, fireParticle4;

  static bool coldClicked;

  static void describe(ClassBuilder<ColdControl>& c);
  void start() override;
  void press() override;
};

}  // namespace fizz
