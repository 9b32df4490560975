// CapTap: the cap dispenser of the capping area. Each press drops a copy of
// the cap template "Cap" at half gravity; its frame handler watches the four
// bottles' cap flags and, once all four are set, plays the success sound,
// shows the celebration and the completion button, and clears the flags.
#pragma once

#include "engine/script.h"
#include "engine/sound.h"

namespace fizz {

class CapTap : public Script {
  FIZZ_SCRIPT(CapTap)
 public:
  static constexpr float kCapGravity = 0.5f;

  Handle<SceneObject> next;      // the completion button, hidden at start
  Handle<SoundSource> complete;  // the success sound
  Handle<SceneObject> particle;  // the success effect, hidden at start

  static void describe(ClassBuilder<CapTap>& c);
  void press() override;
  void frame() override;
};

}  // namespace fizz
