// LabelMachineMiniGame: the label machine's design button. At scene start it
// clears the station (the rack kept from an earlier visit is hidden, the
// station's leftovers are put back, the machine is locked) and points at itself; a press opens a copy of the design board
// and pans the camera over to it. `stickerFirst` unlocks the machine's
// switch once the board has been opened.
#pragma once

#include "engine/object.h"
#include "engine/script.h"
#include "station/hint.h"

namespace fizz {

class LabelMachineMiniGame : public Script {
  FIZZ_SCRIPT(LabelMachineMiniGame)
 public:
  static Handle<SceneObject> duplicate;  // the live board copy
  static bool stickerFirst;

  Handle<SceneObject> miniGame;     // the board template, hidden in the scene
  Handle<SceneObject> miniGamePos;  // where the copy stands

  static constexpr float kCameraBoardX = 9.63f;
  static constexpr station::HintSpot kAtMachine{{-0.345f, 0.753f}, 0, {-0.345f, 0.8f}};
  static constexpr station::HintSpot kAtStickers{{7.61f, 0.17f}, 0, {7.61f, -1.52f}};

  static void describe(ClassBuilder<LabelMachineMiniGame>& c);
  void start() override;
  void press() override;
};

}  // namespace fizz
