// What the four cap contacts of "BottleSet1" share: a falling cap that
// touches the bottle, while the cap lock is clear, plays the capping sound,
// is destroyed, and puts the bottle's own cap on.
#pragma once

#include "platform/object.h"
#include "platform/sound.h"

namespace fizz {

class Collider;

namespace capping {
// False (nothing done) while the cap lock `Cap1.triggerdisable` is set.
bool capTouched(Collider& other, const Handle<SoundSource>& audio, const Handle<SceneObject>& cap, bool& applied);
}  // namespace capping

}  // namespace fizz
