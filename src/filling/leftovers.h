// The bottleFilling station's leftovers: the class-level state every visit
// puts back at its start (the layout, FindBottles::start), with its reason.
#pragma once

#include "station/leftovers.h"

namespace fizz {

const station::Leftovers& fillingLeftovers();

}  // namespace fizz
