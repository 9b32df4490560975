// The published sound source of the current scene.
#include "shell/Sound.h"

#include "engine/object.h"

namespace fizz {

FIZZ_REGISTER_SCRIPT(Sound);

Handle<SoundSource> Sound::sound;

void Sound::describe(ClassBuilder<Sound>& c) { c.state("sound", &Sound::sound); }

void Sound::start() { sound = object().get<SoundSource>(); }

}  // namespace fizz
