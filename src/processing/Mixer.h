// Mixer: the mixer over the mixing tank. Its press lowers it, stirs (a
// bobbing move with the blade animation of its child "5") and raises it
// again, which opens the "Fire" button. Its start hides the banner ad.
#pragma once

#include "engine/script.h"
#include "engine/sound.h"

namespace fizz {

class Mixer : public Script {
  FIZZ_SCRIPT(Mixer)
 public:
  static constexpr float kDownY = 0.4f;
  static constexpr float kStirY = 0.15f;
  static constexpr float kRestY = 1.42f;

  Handle<SoundSource> sound;       // while stirring
  Handle<SoundSource> appreciate;  // praise at the end

  static void describe(ClassBuilder<Mixer>& c);
  void start() override;
  void press() override;
  void release() override;
};

}  // namespace fizz
