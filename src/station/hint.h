// A hint placement as one value: where the hand starts, its angle, and the
// point it bobs to (where a tap lands: the fingertip ends each pass there).
// Stations keep their hint spots as named constants and point them.
#pragma once

#include "engine/math.h"

namespace fizz::station {

struct HintSpot {
  Vec2 start{};
  float angle = 0;
  Vec2 bob{};
};

// Points the scene's hint hand (Indicator) at the spot / hides it.
void pointHint(const HintSpot& spot);
void hideHint();

}  // namespace fizz::station
