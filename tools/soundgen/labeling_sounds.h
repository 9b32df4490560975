// The Labeling station's clips: the label machine at work and its switch.
#pragma once

#include "synth.h"

namespace soundgen::labeling {

Buffer labelMachine();  // loop: the label machine humming with a soft stamping beat
Buffer switchFlip();    // the machine's switch turning on: a click and a bright rising blip

}  // namespace soundgen::labeling
