// What the four cap contacts of "BottleSet1" share: a falling cap that
// touches the bottle, while the cap lock is clear, plays the capping sound,
// is destroyed, and puts the bottle's own cap on.
#pragma once

#include "engine/object.h"
#include "engine/script.h"
#include "engine/sound.h"

namespace fizz {

class Collider;

namespace capping {
// False (nothing done) while the cap lock `Cap1.triggerdisable` is set.
bool capTouched(Collider& other, const Handle<SoundSource>& audio, const Handle<SceneObject>& cap, bool& applied);
}  // namespace capping

// The registered names of a contact's cap field and capped flag.
struct CapNames {
  const char* cap;
  const char* applied;
};

// The contact of bottles 2 to 4 (CRTP): `T` owns its cap field and its
// class-level capped flag under the names of T::kNames; the sound and the
// touch are shared.
template <class T>
class CapContact : public Script {
 public:
  Handle<SoundSource> audio;

  static void describe(ClassBuilder<T>& c) {
    c.field(T::kNames.cap, T::capField());
    c.field("audio", static_cast<Handle<SoundSource> T::*>(&CapContact::audio));
    c.state(T::kNames.applied, &T::appliedFlag());
  }
  void touch(Collider& other) override {
    capping::capTouched(other, audio, static_cast<T&>(*this).*T::capField(), T::appliedFlag());
  }
};

}  // namespace fizz
