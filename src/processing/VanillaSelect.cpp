// The vanilla choice lands on the container's label at its own place and
// scale, so that its picture fits the label.
#include "processing/VanillaSelect.h"

#include "engine/object.h"
#include "processing/flavor_choice.h"

namespace fizz {

FIZZ_REGISTER_SCRIPT(VanillaSelect);


void VanillaSelect::describe(ClassBuilder<VanillaSelect>& c) {
  c.state("vanilaSelected", &VanillaSelect::vanilaSelected);
}

void VanillaSelect::press() {
  static const ChoiceLanding landing{{"Grapes", "Apple", "Orange"}, {-0.024f, 0.072f, 0}, {0.1519228f, 0.1973439f, 1}};
  pressFlavourChoice(*this, Flavour::Vanilla, landing);
}

}  // namespace fizz
