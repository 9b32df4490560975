// Small operations of the Packing station's own: the pointer in the world on
// the camera's plane (the set drags' depth), the visible rack's sets by name,
// and clearing the three truck-loading drag flags.
#pragma once

#include "engine/math.h"
#include "engine/object.h"

namespace fizz::packing {

// The three set names in rack order, and each set's packing box name.
inline constexpr const char* kBottleSets[3] = {"BottleSet1", "BottleSet1 (1)", "BottleSet1 (2)"};
inline constexpr const char* kSetBoxes[3] = {"Back", "Back (1)", "Back (1)"};

// The pointer's screen point at depth 0 (the camera's own plane), in the world.
Vec3 pointerOnCameraPlane();
// The visible rack "Bottles" and its set `name` (hidden sets too), or nullptr.
SceneObject* rackSet(const char* name);
// Clears `Drag.stop`, `Dra.stop` and `drag2.stop`.
void clearLoadingFlags();

}  // namespace fizz::packing
