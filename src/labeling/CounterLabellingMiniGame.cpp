// Closing the design board: the camera goes back to the machine, a cheer-up
// plays and the board copy is removed with every piece on it.
#include "labeling/CounterLabellingMiniGame.h"

#include "labeling/LabelMachineMiniGame.h"
#include "engine/engine.h"
#include "shell/SoundManager.h"

namespace fizz {

FIZZ_REGISTER_SCRIPT(CounterLabellingMiniGame);

int CounterLabellingMiniGame::counter = 0;
bool CounterLabellingMiniGame::sticker11 = false;
bool CounterLabellingMiniGame::sticker22 = false;
bool CounterLabellingMiniGame::sticker33 = false;
bool CounterLabellingMiniGame::sticker44 = false;
bool CounterLabellingMiniGame::label11 = false;
bool CounterLabellingMiniGame::label22 = false;
bool CounterLabellingMiniGame::label33 = false;
bool CounterLabellingMiniGame::label44 = false;
bool CounterLabellingMiniGame::fruit11 = false;
bool CounterLabellingMiniGame::fruit22 = false;
bool CounterLabellingMiniGame::fruit33 = false;
bool CounterLabellingMiniGame::fruit44 = false;

namespace {
// Rows are kinds and columns are designs less one. kNames must keep the same layout, because
// describe pairs the two tables by index.
bool* const kFlags[3][4] = {
    {&CounterLabellingMiniGame::sticker11, &CounterLabellingMiniGame::sticker22, &CounterLabellingMiniGame::sticker33,
     &CounterLabellingMiniGame::sticker44},
    {&CounterLabellingMiniGame::label11, &CounterLabellingMiniGame::label22, &CounterLabellingMiniGame::label33,
     &CounterLabellingMiniGame::label44},
    {&CounterLabellingMiniGame::fruit11, &CounterLabellingMiniGame::fruit22, &CounterLabellingMiniGame::fruit33,
     &CounterLabellingMiniGame::fruit44},
};
const char* const kNames[3][4] = {{"sticker11", "sticker22", "sticker33", "sticker44"},
                                  {"label11", "label22", "label33", "label44"},
                                  {"fruit11", "fruit22", "fruit33", "fruit44"}};
}  // namespace

// Designs count from 1, so flag(1, 3) reads kFlags[1][2], which is label33. Nothing checks the
// range: kind must be 0 to 2 and design 1 to 4.
bool& CounterLabellingMiniGame::flag(int kind, int design) { return *kFlags[kind][design - 1]; }

void CounterLabellingMiniGame::describe(ClassBuilder<CounterLabellingMiniGame>& c) {
  c.state("counter", &CounterLabellingMiniGame::counter);
  for (int k = 0; k < 3; ++k)
    for (int d = 0; d < 4; ++d) c.state(kNames[k][d], kFlags[k][d]);
}

// The flags are class-level and outlive the object, so they are cleared here. Closing the board
// leaves them set, since TurnOnMachine::label reads them on later runs.
void CounterLabellingMiniGame::start() {
  counter = 0;
  for (auto& kind : kFlags)
    for (bool* f : kind) *f = false;
}

void CounterLabellingMiniGame::frame() {
  // LabelPiece::placed adds one per piece, and one piece from each of the three rows makes 3.
  if (counter != 3) return;
  // Undoes the pan to kCameraBoardX that LabelMachineMiniGame::press made.
  if (SceneObject* cam = engine().find("Main Camera")) engine().tweens().moveAxis(*cam, Axis::X, 0, 1.0f);
  SoundManager::playRandomCheerUp();
  if (SceneObject* board = LabelMachineMiniGame::duplicate.get()) engine().destroy(*board);
  // Without this reset the closing steps would repeat every frame, and the next board could not
  // count up to 3 again.
  counter = 0;
}

}  // namespace fizz
