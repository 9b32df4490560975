// Cap4: the cap contact of bottle 4 of "BottleSet1", carried by the bottle
// rack. It obeys the cap lock `Cap1.triggerdisable`.
#pragma once

#include "platform/script.h"
#include "platform/sound.h"

namespace fizz {

class Cap4 : public Script {
  FIZZ_SCRIPT(Cap4)
 public:
  static bool cap4applied;

  Handle<SceneObject> cap4;  // the cap of bottle 4
  Handle<SoundSource> audio;

  static void describe(ClassBuilder<Cap4>& c);
  void touch(Collider& other) override;
};

}  // namespace fizz
