// The ad objects the facade's entry points act on come from the ad network
// (its stand-in lives in src/platform/ads; a real network would replace it).
#pragma once

#include "platform/ads/ad_objects.h"
