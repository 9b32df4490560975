// The orange choice lands on the container's label at its own place and
// scale, so that its picture fits the label.
#include "processing/OrangeSelect.h"

#include "engine/object.h"
#include "processing/flavor_choice.h"

namespace fizz {

FIZZ_REGISTER_SCRIPT(OrangeSelect);


void OrangeSelect::describe(ClassBuilder<OrangeSelect>& c) { c.state("orangeSelected", &OrangeSelect::orangeSelected); }

void OrangeSelect::press() {
  static const ChoiceLanding landing{{"Grapes", "Apple", "vanilla"}, {-0.022f, 0.089f, 0}, {0.3398236f, 0.2771655f, 1}};
  pressFlavourChoice(*this, Flavour::Orange, landing);
}

}  // namespace fizz
