// Music handover at start. The music object must be a root to survive loads.
#include "shell/BackgroundSound.h"

#include "engine/engine.h"

namespace fizz {

FIZZ_REGISTER_SCRIPT(BackgroundSound);

Handle<SceneObject> BackgroundSound::duplicate;

void BackgroundSound::describe(ClassBuilder<BackgroundSound>& c) { c.state("duplicate", &BackgroundSound::duplicate); }

void BackgroundSound::start() {
  if (SceneObject* old = duplicate.get(); old && old != &object()) engine().destroy(*old);
  duplicate = &object();
  engine().keepAcrossLoads(object());
}

}  // namespace fizz
