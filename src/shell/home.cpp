// The press handler of the home completion button.
#include "shell/home.h"

#include "engine/object.h"
#include "shell/LoadingScene.h"
#include "shell/NextScene.h"

namespace fizz {

FIZZ_REGISTER_SCRIPT(home);

// The shelved bottles stand where the loading screen shows its logo and
// bar: the kept rack is hidden now rather than at the next scene's start.
void home::press() {
  if (SceneObject* rack = NextScene::bottlesDuplicate.get()) rack->setActive(false);
  LoadingScene::LoadScene(0);
}

}  // namespace fizz
