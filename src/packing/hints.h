// Where the Packing station's hint hand points, step by step.
#pragma once

#include "station/hint.h"

namespace fizz::packing {

inline constexpr station::HintSpot kOnMachine{{0.51f, 0.72f}, 0, {0.51f, 0.82f}};
inline constexpr station::HintSpot kOnScrewdriver{{2.74f, -0.16f}, 0, {2.74f, 0}};
// While the screwdriver is held: the way to the screws.
inline constexpr station::HintSpot kScrewPath{{0.43f, -1.16f}, 0, {-3.01f, -1.16f}};
inline constexpr station::HintSpot kOnHandle{{-2.17f, -1.59f}, 0, {-2.17f, -1.49f}};
inline constexpr station::HintSpot kOnDoors{{7.92f, -0.26f}, 219.596f, {8.0f, -0.26f}};

}  // namespace fizz::packing
