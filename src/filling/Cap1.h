// Cap1: the cap contact of bottle 1 of "BottleSet1". It travels with the
// bottle rack and holds the cap lock `triggerdisable` that all four cap
// contacts obey. Capping bottle 1 also caps the bottles of the two other
// sets (`cap5` to `cap12`), which are hidden while capping.
#pragma once

#include "engine/script.h"
#include "engine/sound.h"
#include "run/run_state.h"

namespace fizz {

class Cap1 : public Script {
  FIZZ_SCRIPT(Cap1)
 public:
  static inline bool& triggerdisable = run::state.capLock;  // the cap lock: set, the four contacts ignore every touch
  static bool cap1applied;

  Handle<SceneObject> cap1;
  Handle<SceneObject> cap5, cap6, cap7, cap8, cap9, cap10, cap11, cap12;
  Handle<SoundSource> audio;

  static void describe(ClassBuilder<Cap1>& c);
  void touch(Collider& other) override;
};

}  // namespace fizz
