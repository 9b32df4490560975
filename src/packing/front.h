// front: the truck's front door. Its tap is the back door's; its frame
// handler ends the station once both doors are shut: the success sound, the
// particles and the completion button, and the three set drags free again.
#pragma once

#include "engine/script.h"
#include "engine/sound.h"

namespace fizz {

class front : public Script {
  FIZZ_SCRIPT(front)
 public:
  Handle<SoundSource> complete;   // the station's success sound
  Handle<SceneObject> particle;   // the success effect, hidden at start
  Handle<SceneObject> nextscene;  // the completion button, hidden at start

  // Doors shut in this visit (a Packing leftover); reset when it reaches 2.
  static int a;

  static void describe(ClassBuilder<front>& c);
  void press() override;
  void frame() override;
};

}  // namespace fizz
