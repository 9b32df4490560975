// The effect player. Clips are registered names; an empty clip plays nothing.
#include "shell/SoundManager.h"

#include "engine/engine.h"

namespace fizz {

// Plays one-shot effects and a loop through two separate sources, so stopping the loop leaves
// effects alone. Static callers reach the manager through instance, set in awake; a later one
// replaces it.
FIZZ_REGISTER_SCRIPT(SoundManager);

Handle<SoundManager> SoundManager::instance;

void SoundManager::describe(ClassBuilder<SoundManager>& c) {
  c.field("effectSource", &SoundManager::effectSource);
  c.field("loopSource", &SoundManager::loopSource);
  c.field("arrayOfCheerUps", &SoundManager::arrayOfCheerUps);
  c.state("instance", &SoundManager::instance);
}

void SoundManager::awake() { instance = this; }

void SoundManager::PlayEffect(const SoundClip& clip) {
  if (!clip) return;
  if (SoundSource* s = effectSource.get()) s->playOnce(clip, 1.0f);
}

// An empty clip is not filtered out here, unlike in PlayEffect: it still replaces the loop
// source's clip.
void SoundManager::PlayLoop(const SoundClip& clip) {
  if (SoundSource* s = loopSource.get()) {
    s->setClip(clip);
    s->play();
  }
}

void SoundManager::StopLoop() {
  if (SoundSource* s = loopSource.get()) {
    s->stop();
    s->clearClip();
  }
}

void SoundManager::playRandomCheerUp() {
  SoundManager* m = instance.get();
  // The empty check must precede the draw, whose result indexes the array directly.
  if (!m || m->arrayOfCheerUps.empty()) return;
  const int i = m->engine().random().range(0, static_cast<int>(m->arrayOfCheerUps.size()));
  m->PlayEffect(m->arrayOfCheerUps[static_cast<std::size_t>(i)]);
}

}  // namespace fizz
