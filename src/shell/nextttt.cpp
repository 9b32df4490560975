// The press handler of the nextttt completion button.
#include "shell/nextttt.h"

#include "shell/LoadingScene.h"

namespace fizz {

FIZZ_REGISTER_SCRIPT(nextttt);

void nextttt::press() { LoadingScene::LoadScene(1); }

}  // namespace fizz
