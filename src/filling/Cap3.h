// Cap3: the cap contact of bottle 3 of "BottleSet1", carried by the bottle
// rack. It obeys the cap lock `Cap1.triggerdisable`.
#pragma once

#include "platform/script.h"
#include "platform/sound.h"

namespace fizz {

class Cap3 : public Script {
  FIZZ_SCRIPT(Cap3)
 public:
  static bool cap3applied;

  Handle<SceneObject> cap3;  // the cap of bottle 3
  Handle<SoundSource> audio;

  static void describe(ClassBuilder<Cap3>& c);
  void touch(Collider& other) override;
};

}  // namespace fizz
