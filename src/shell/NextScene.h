// NextScene: the completion button of "Labeling". Keeps the scene's bottle
// rack alive across scene loads as the kept rack, unlocks "bottleFilling"
// and returns to the level selection through the loading screen.
#pragma once

#include "engine/script.h"
#include "run/run_state.h"

namespace fizz {

class NextScene : public Script {
  FIZZ_SCRIPT(NextScene)
 public:
  // The rack of the last completed "Labeling" run; empty once destroyed.
  static inline Handle<SceneObject>& bottlesDuplicate = run::state.keptRack;

  Handle<SceneObject> bottles;  // the rack "Bottles" of this scene

  static void describe(ClassBuilder<NextScene>& c);
  void press() override;
};

}  // namespace fizz
