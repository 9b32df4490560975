// Small operations every draggable of the Processing station shares: the
// pointer in the world, following it, raising and lowering an object's
// sprites while it is held, and switching the collider of an object found
// by name.
#pragma once

#include "platform/math.h"
#include "platform/object.h"

namespace fizz::station {

// The pointer's world point at depth 10 in front of the main camera.
Vec3 pointerWorld();
// Sets the object's world position to the pointer's world point.
void followPointer(SceneObject& object);
// Adds `by` to the sorting order of every active sprite on the object and its
// active descendants (+10 raises, -10 lowers).
void shiftSprites(SceneObject& object, int by);
inline void raiseSprites(SceneObject& object) { shiftSprites(object, 10); }
inline void lowerSprites(SceneObject& object) { shiftSprites(object, -10); }
// Enables or disables the first collider on the object (nullptr: nothing).
void setCollider(SceneObject* object, bool on);
// The visible object `root` and its child at `path` (hidden children too).
SceneObject* childOf(const char* root, const char* path);

}  // namespace fizz::station
