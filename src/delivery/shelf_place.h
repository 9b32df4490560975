// The touch that puts a carried bottle on a shop shelf, shared by Shelf1 and
// Shelf2: the bottle moves to the layers named for shelved bottles (layer
// name + "10", set once: run::shelvedLayer), every trigger and the drag lock
// close while it glides into the shelf's next slot and is squeezed to shelf
// height, and at the glide's end the triggers and the lock open again, a cheer-up plays, the bottle
// loses its drag and is counted.
#pragma once

#include <functional>

#include "engine/collider.h"
#include "engine/script.h"

namespace fizz::shop {

constexpr int kSlots = 6;            // bottles per shelf
constexpr float kSlotX0 = 3.053f;    // local x of slot 0, in the bottle's set
constexpr float kSlotStep = 0.607f;  // between slots
constexpr float kShelvedScaleY = 0.3f;
constexpr float kGlide = 1.0f;  // seconds

struct ShelfParams {
  float slotY;               // local y of the bottles on this shelf
  const char* otherShelf;    // found by name
  bool reopenOtherWhenFull;  // after this shelf's sixth bottle
};

// Local position of slot k on a shelf at height `slotY`.
inline Vec3 slot(int k, float slotY) { return {kSlotX0 + kSlotStep * static_cast<float>(k), slotY, 0}; }

// Handles the touch of `bottle` on `shelf`, whose own counter is `counter`
// now; `countUp` runs at the glide's end (it holds what it counts by handle:
// the shop may have been left by then). A full shelf ignores the touch, and
// so does a shelf touched by a bottle another shelf took in the same frame.
void placeBottle(Script& shelf, SceneObject& bottle, const ShelfParams& params, int counter,
                 std::function<void()> countUp);

}  // namespace fizz::shop
