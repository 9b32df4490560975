// The back key's direct load. An unknown scene name is reported by the engine
// and play stays where it is.
#include "shell/BackButtonScript.h"

#include "engine/engine.h"

namespace fizz {

FIZZ_REGISTER_SCRIPT(BackButtonScript);

void BackButtonScript::describe(ClassBuilder<BackButtonScript>& c) {
  c.field("goToSceneName", &BackButtonScript::goToSceneName);
}

void BackButtonScript::frame() {
  if (engine().input().backKeyDown()) engine().loadScene(goToSceneName);
}

}  // namespace fizz
