// The background music: a bouncy 32-second tune in C major at 120 beats per
// minute (16 bars), rendered as an exact loop whose note tails wrap round to
// the start.
#pragma once

#include "synth.h"

namespace soundgen {

Buffer musicLoop();

}  // namespace soundgen
