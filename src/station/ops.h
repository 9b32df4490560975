// Small operations every station's scripts share: the pointer in the world,
// following it, raising and restoring the sprites of a held subtree,
// switching an object's collider and idle animation, and finding a child
// of a visible object.
#pragma once

#include "engine/math.h"
#include "engine/object.h"

namespace fizz {
class Engine;
}

namespace fizz::station {

// The pointer's world point at depth 10 in front of the main camera (the
// z = 0 plane for a camera at z -10); without a camera, the screen point.
Vec3 pointerWorld(Engine& engine);
// Sets the object's world position to the pointer's world point plus `offset`.
void followPointer(SceneObject& object, Vec3 offset = {});
// Adds `by` to the sorting order of every active sprite on the object and its
// active descendants; raise and lower are +10 and -10, so a lower after a
// raise restores every order.
void shiftSprites(SceneObject& object, int by);
inline void raiseSprites(SceneObject& object) { shiftSprites(object, 10); }
inline void lowerSprites(SceneObject& object) { shiftSprites(object, -10); }
// Enables or disables the first collider on the object (nullptr: nothing).
void setCollider(SceneObject* object, bool on);
// Stops the object's idle animation (its AnimationPlayer), holding its pose.
void stopIdle(SceneObject& object);
// The visible object `root` and its child at `path` (hidden children too).
SceneObject* childOf(Engine& engine, const char* root, const char* path);

}  // namespace fizz::station
