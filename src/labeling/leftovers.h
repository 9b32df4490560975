// The Labeling station's leftovers: the class-level state every visit puts
// back at its start (LabelMachineMiniGame::start), each with its reason.
#pragma once

#include "station/leftovers.h"

namespace fizz {

const station::Leftovers& labelingLeftovers();

}  // namespace fizz
