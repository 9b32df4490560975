// The shop's leftovers: the class-level state every shop visit puts back
// at its start (RepositionBottles::start), each with its reason.
#pragma once

#include "station/leftovers.h"

namespace fizz {

const station::Leftovers& deliveryLeftovers();

}  // namespace fizz
