// The station's end. The rack itself stays shown: only its sets are hidden.
#include "packing/NextDelivery.h"

#include "packing/GetBottles.h"
#include "packing/packing_ops.h"
#include "shell/LoadingScene.h"
#include "shell/states.h"

namespace fizz {

void NextDelivery::describe(ClassBuilder<NextDelivery>&) {}

void NextDelivery::press() {
  states::delivery1 = true;
  for (const char* name : kBottleSets)
    if (SceneObject* set = packing::rackSet(name)) packing::shiftLiveSprites(*set, 10);
  for (const char* name : kBottleSets)
    if (SceneObject* set = packing::rackSet(name)) set->setActive(false);
  LoadingScene::LoadScene(1);
}

}  // namespace fizz
