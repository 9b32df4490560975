// The press handler of the Nexts completion button.
#include "shell/Nexts.h"

#include "engine/object.h"
#include "shell/LoadingScene.h"
#include "shell/NextScene.h"

namespace fizz {

FIZZ_REGISTER_SCRIPT(Nexts);

void Nexts::press() {
  if (SceneObject* rack = NextScene::bottlesDuplicate.get()) rack->setActive(true);
  LoadingScene::LoadScene(7);
}

}  // namespace fizz
