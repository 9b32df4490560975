// The press handler of the Next completion button.
#include "shell/Next.h"

#include "shell/LoadingScene.h"
#include "shell/states.h"

namespace fizz {

FIZZ_REGISTER_SCRIPT(Next);

void Next::press() {
  states::packing1 = true;
  LoadingScene::LoadScene(1);
}

}  // namespace fizz
