// The press handler of the nextttt completion button.
#include "shell/nextttt.h"

#include "engine/object.h"
#include "shell/LoadingScene.h"
#include "shell/NextScene.h"

namespace fizz {

FIZZ_REGISTER_SCRIPT(nextttt);

// The shelved bottles stand where the loading screen shows its logo and
// bar: the kept rack is hidden now rather than at the next scene's start.
void nextttt::press() {
  if (SceneObject* rack = NextScene::bottlesDuplicate.get()) rack->setActive(false);
  LoadingScene::LoadScene(1);
}

}  // namespace fizz
