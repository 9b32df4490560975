// Cap2: the cap contact of bottle 2 of "BottleSet1", carried by the bottle
// rack. It obeys the cap lock `Cap1.triggerdisable`.
#pragma once

#include "platform/script.h"
#include "platform/sound.h"

namespace fizz {

class Cap2 : public Script {
  FIZZ_SCRIPT(Cap2)
 public:
  static bool cap2applied;

  Handle<SceneObject> cap2;  // the cap of bottle 2
  Handle<SoundSource> audio;

  static void describe(ClassBuilder<Cap2>& c);
  void touch(Collider& other) override;
};

}  // namespace fizz
