// The apple choice lands on the container's label at its own place and
// scale, so that its picture fits the label.
#include "processing/AppleSelected.h"

#include "engine/object.h"
#include "processing/flavor_choice.h"
#include "shell/Indicator.h"

namespace fizz {

FIZZ_REGISTER_SCRIPT(AppleSelected);


void AppleSelected::describe(ClassBuilder<AppleSelected>& c) {
  c.state("appleSelected", &AppleSelected::appleSelected);
}

// The first hint of the station points at this choice.
void AppleSelected::start() { Indicator::pointTheHint({3.45f, -0.98f}, 130, {3.45f, -1.381f}); }

void AppleSelected::press() {
  static const ChoiceLanding landing{{"Grapes", "Orange", "vanilla"}, {-0.02f, 0.064f, 0}, {0.337583f, 0.2631496f, 1}};
  pressFlavourChoice(*this, Flavour::Apple, landing);
}

}  // namespace fizz
