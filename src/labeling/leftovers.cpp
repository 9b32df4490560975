// What a Labeling visit left half-way must not carry into the next one. The
// kept rack and its designs are handed on through the run state.
#include "labeling/leftovers.h"

#include "labeling/CounterLabellingMiniGame.h"
#include "labeling/LabelMachineMiniGame.h"

namespace fizz {

const station::Leftovers& labelingLeftovers() {
  static const station::Leftovers list = [] {
    station::Leftovers l;
    l.add("LabelMachineMiniGame::stickerFirst", LabelMachineMiniGame::stickerFirst, false,
          "the machine's switch would be open before the board was")
        .add("LabelMachineMiniGame::duplicate", LabelMachineMiniGame::duplicate, Handle<SceneObject>(),
             "the last visit's board copy")
        .add("CounterLabellingMiniGame::counter", CounterLabellingMiniGame::counter, 0,
             "pieces placed last time would close the board early");
    const char* kinds[] = {"sticker", "label", "fruit"};
    for (int k = 0; k < 3; ++k)
      for (int d = 1; d <= 4; ++d)
        l.add(std::string("CounterLabellingMiniGame::") + kinds[k] + std::to_string(d) + std::to_string(d),
              CounterLabellingMiniGame::flag(k, d), false, "a design chosen last time would be stuck on the new rack");
    return l;
  }();
  return list;
}

}  // namespace fizz
