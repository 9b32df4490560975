// The press handler of the home completion button.
#include "shell/home.h"

#include "shell/LoadingScene.h"

namespace fizz {

FIZZ_REGISTER_SCRIPT(home);

void home::press() { LoadingScene::LoadScene(0); }

}  // namespace fizz
