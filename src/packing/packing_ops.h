// Small operations the Packing station's scripts share: the pointer in the
// world at a given depth, switching an object's collider, moving the sorting
// order of an object's sprites, one step of a chain of tweens, and clearing
// the truck-loading flags a visit left half-way leaves set.
#pragma once

#include <functional>

#include "platform/handle.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/tween.h"

namespace fizz::packing {

// The pointer's screen point at `depth` in front of the main camera, in the world.
Vec3 pointerWorld(float depth);
// Enables or disables the first collider on the object (nullptr: nothing).
void setCollider(SceneObject* object, bool on);
// Adds `by` to the sorting order of every sprite on the object and on its
// live descendants (nothing when the object itself is hidden).
void shiftLiveSprites(SceneObject& object, int by);
// The visible rack "Bottles" and its set `name` (hidden sets too), or nullptr.
SceneObject* rackSet(const char* name);
// Clears `Drag.stop`, `Dra.stop` and `drag2.stop`.
void clearLoadingFlags();

// Runs `next` when `tween` completes, if the script `owner` still lives: the
// steps of a chain end with their owner.
template <class S>
void then(Tween tween, Handle<S> owner, void (S::*next)()) {
  tween.onComplete([owner, next] {
    if (S* s = owner.get()) (s->*next)();
  });
}

}  // namespace fizz::packing
