// The press handler of the home completion button.
#include "shell/home.h"

#include "shell/LoadingScene.h"

namespace fizz {

void home::press() { LoadingScene::LoadScene(0); }

}  // namespace fizz
