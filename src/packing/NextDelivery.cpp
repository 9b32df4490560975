// The station's end. The rack itself stays shown: only its sets are hidden.
#include "packing/NextDelivery.h"

#include "packing/packing_ops.h"
#include "shell/LoadingScene.h"
#include "shell/states.h"
#include "station/ops.h"

namespace fizz {

FIZZ_REGISTER_SCRIPT(NextDelivery);

void NextDelivery::describe(ClassBuilder<NextDelivery>&) {}

void NextDelivery::press() {
  states::delivery1 = true;
  for (const char* name : packing::kBottleSets)
    if (SceneObject* set = packing::rackSet(name)) station::shiftSprites(*set, 10);
  for (const char* name : packing::kBottleSets)
    if (SceneObject* set = packing::rackSet(name)) set->setActive(false);
  LoadingScene::LoadScene(1);
}

}  // namespace fizz
