// The look of a bottle set copied as plain pictures, for the crates the
// truck carries (Packing, the drive): what the child made, shown where the
// real set cannot stand. The copy takes only what is drawn; nothing the game
// reads (colliders, scripts, sounds, names looked up) comes along.
#pragma once

#include <string>

#include "engine/object.h"

namespace fizz::station {

// Builds under `parent` an object "Look" holding a copy of what `set` shows
// now: every object below the set whose own flag is on (the set and the rack
// themselves may be hidden), with its local transform and its sprite. The
// copied sprites go to `layer`, their orders ranked from `firstOrder` in the
// set's own drawing order, so one crate stays one picture in front of the
// next layer of the scene. Returns the new object.
SceneObject& copySetLook(Engine& engine, const SceneObject& set, SceneObject& parent, const std::string& layer,
                         int firstOrder);

}  // namespace fizz::station
