// MachineMiniGame: the broken packing machine. Its start points the hint at
// it; a press (once) opens the repair panel "MiniGame", sliding it down, and
// keeps the packing handle shut until the repair is done. It also clears the
// station's left-over flags of an earlier visit (see the .cpp).
#pragma once

#include "engine/script.h"
#include "run/run_state.h"

namespace fizz {

class MachineMiniGame : public Script {
  FIZZ_SCRIPT(MachineMiniGame)
 public:
  static constexpr float kPanelY = -0.38f;  // the open repair panel's world y

  Handle<SceneObject> miniGame;  // the repair panel, hidden at start
  Handle<SceneObject> handle;    // the packing machine's handle

  // Set by the first press of any visit; the handle acts only while it is set.
  static inline bool& screwTightened = run::state.screwTightened;

  static void describe(ClassBuilder<MachineMiniGame>& c);
  void start() override;
  void press() override;
};

}  // namespace fizz
