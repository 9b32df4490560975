// The ad objects the facade's entry points act on come from the ad network
// (its stand-in lives in src/backends/ads; a real network would replace it).
#pragma once

#include "backends/ads/ad_objects.h"
