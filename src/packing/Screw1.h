// Screw1: the first screw of the repair panel. The screwdriver touching it
// is taken over: it moves onto the screw, tilts, turns it for 3 s while the
// screw's animations play, tilts back and returns to its rest place, where
// it can be dragged again.
#pragma once

#include "platform/script.h"
#include "platform/sound.h"

namespace fizz {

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

 private:
  void tilt();
  void turn();
  void untilt();
  void putBack();
  void done();
  Handle<SceneObject> driver_;  // the screwdriver being used
};

// The tightening's angles and the screwdriver's rest place, shared by both screws.
namespace screwing {
inline constexpr Vec3 kTilted{-0.455f, 35.652f, 30.09f};
inline constexpr Vec3 kUpright{0, 0, 29.476f};
inline constexpr Vec3 kRest{2.25f, 1.09f, 0};
// Shows or stops the screw's own animation and that of its turning part.
void animate(SceneObject& screwObject, SceneObject* turning, bool on);
}  // namespace screwing

}  // namespace fizz
