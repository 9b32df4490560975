// Screw1: the first screw of the repair panel. The screwdriver touching it
// is taken over: it moves onto the screw, tilts, turns it for 3 s while the
// screw's animations play, tilts back and returns to its rest place, where
// it can be dragged again.
#pragma once

#include "engine/script.h"
#include "engine/sound.h"

namespace fizz {

class Sequence;

class Screw1 : public Script {
  FIZZ_SCRIPT(Screw1)
 public:
  // Where the screwdriver stands on this screw (local to its parent).
  static constexpr Vec3 kAtScrew{1.39f, 0.82f, 0};

  Handle<SceneObject> screw;  // the turning screw, with its animation player
  Handle<SoundSource> sound;  // the screwing sound

  // The first screw is tight.
  static bool screw1;

  static void describe(ClassBuilder<Screw1>& c);
  void touch(Collider& other) override;
};

// The tightening both screws run on the screwdriver, told by the screw
// `owner`: steps 1 to 5 (onto the screw, tilt, 3 s turn with the sound and
// the animations, tilt back, to the rest place); `tight` runs at step 4 and
// the caller adds step 6. Positions and angles are local to its parent.
namespace screwing {
inline constexpr Vec3 kTilted{-0.455f, 35.652f, 30.09f};
inline constexpr Vec3 kUpright{0, 0, 29.476f};
inline constexpr Vec3 kRest{2.25f, 1.09f, 0};
Sequence& tighten(Sequence& story, Script& owner, SceneObject& driver, Vec3 atScrew, Handle<SceneObject> turning,
                  Handle<SoundSource> sound, void (*tight)(Script&));
}  // namespace screwing

}  // namespace fizz
