// The tank's water sprite, taken at the scene's start.
#include "processing/WaterWill.h"

#include "engine/object.h"

namespace fizz {

FIZZ_REGISTER_SCRIPT(WaterWill);

Handle<Sprite> WaterWill::spriterendererComponent;

void WaterWill::describe(ClassBuilder<WaterWill>& c) {
  c.state("spriterendererComponent", &WaterWill::spriterendererComponent);
}

void WaterWill::start() { spriterendererComponent = object().get<Sprite>(); }

}  // namespace fizz
