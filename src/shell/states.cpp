// The unlock flags and the aspect fix of the scenes that hold `states`.
#include "shell/states.h"

#include "engine/camera.h"
#include "engine/engine.h"

namespace fizz {

FIZZ_REGISTER_SCRIPT(states);


void states::describe(ClassBuilder<states>& c) {
  c.state("labelling1", &states::labelling1);
  c.state("bottlefilling1", &states::bottlefilling1);
  c.state("packing1", &states::packing1);
  c.state("delivery1", &states::delivery1);
}

void states::start() {
  if (Camera* cam = engine().mainCamera()) cam->aspect = 1.5f;
}

}  // namespace fizz
