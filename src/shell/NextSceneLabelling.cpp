// The press handler of the NextSceneLabelling completion button.
#include "shell/NextSceneLabelling.h"

#include "shell/Indicator.h"
#include "shell/LoadingScene.h"
#include "shell/states.h"

namespace fizz {

FIZZ_REGISTER_SCRIPT(NextSceneLabelling);

void NextSceneLabelling::press() {
  Indicator::hideTheHint();
  states::labelling1 = true;
  LoadingScene::LoadScene(1);
}

}  // namespace fizz
