// SoundManager: the scene's effect player. One-shot effects overlap on the
// effect source; the loop source plays one clip at a time; play a random
// cheer-up picks one of the scene's cheer-up clips with the game's generator.
#pragma once

#include <vector>

#include "engine/script.h"
#include "engine/sound.h"

namespace fizz {

class SoundManager : public Script {
  FIZZ_SCRIPT(SoundManager)
 public:
  static Handle<SoundManager> instance;

  Handle<SoundSource> effectSource;
  Handle<SoundSource> loopSource;
  std::vector<SoundClip> arrayOfCheerUps;

  void PlayEffect(const SoundClip& clip);
  void PlayLoop(const SoundClip& clip);
  void StopLoop();
  // play a random cheer-up, on the current scene's effect player.
  static void playRandomCheerUp();

  static void describe(ClassBuilder<SoundManager>& c);
  void awake() override;
};

}  // namespace fizz
