// CounterLabellingMiniGame: the design board's placement counter and the
// twelve design flags the label machine reads. Its start handler clears
// them; its frame handler closes the board after the third placement.
#pragma once

#include "engine/object.h"
#include "engine/script.h"

namespace fizz {

class CounterLabellingMiniGame : public Script {
  FIZZ_SCRIPT(CounterLabellingMiniGame)
 public:
  static int counter;  // pieces placed since the board was opened
  static bool sticker11, sticker22, sticker33, sticker44;
  static bool label11, label22, label33, label44;
  static bool fruit11, fruit22, fruit33, fruit44;

  // The flag of design d (1 to 4) of a kind (0 sticker, 1 label, 2 fruit).
  static bool& flag(int kind, int design);

  static void describe(ClassBuilder<CounterLabellingMiniGame>& c);
  void start() override;
  void frame() override;
};

}  // namespace fizz
