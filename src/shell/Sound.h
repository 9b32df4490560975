// Sound: publishes the sound source on its object as `Sound::sound` when it
// starts (the label machine plays it while it runs).
#pragma once

#include "engine/script.h"
#include "engine/sound.h"

namespace fizz {

class Sound : public Script {
  FIZZ_SCRIPT(Sound)
 public:
  static Handle<SoundSource> sound;

  static void describe(ClassBuilder<Sound>& c);
  void start() override;
};

}  // namespace fizz
