// The drag rules the five cola ingredients share; the blocking flag is the
// simple ingredients' class-wide flag or the bowl's and bottle's own.
#pragma once

#include "platform/math.h"
#include "platform/object.h"

namespace fizz::cola {

// A drag step: unless blocked, the hint stands over the target and the
// ingredient follows the pointer.
void dragStep(SceneObject& item, bool blocked);
// A release: the hint goes; unless blocked, the ingredient goes back.
void release(SceneObject& item, bool blocked, Vec3 start);
// Switches the collider of an optional other ingredient.
void setOther(SceneObject* other, bool on);

}  // namespace fizz::cola
