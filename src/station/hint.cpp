// Hint spots through the scene's one hint hand.
#include "station/hint.h"

#include "shell/Indicator.h"

namespace fizz::station {

void pointHint(const HintSpot& spot) { Indicator::pointTheHint(spot.start, spot.angle, spot.bob); }
void hideHint() { Indicator::hideTheHint(); }

}  // namespace fizz::station
