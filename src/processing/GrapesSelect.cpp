// The grapes choice lands on the container's label at its own place and
// scale, so that its picture fits the label.
#include "processing/GrapesSelect.h"

#include "engine/object.h"
#include "processing/flavor_choice.h"

namespace fizz {

FIZZ_REGISTER_SCRIPT(GrapesSelect);


void GrapesSelect::describe(ClassBuilder<GrapesSelect>& c) { c.state("grapesSelected", &GrapesSelect::grapesSelected); }

void GrapesSelect::press() {
  static const ChoiceLanding landing{{"Orange", "Apple", "vanilla"}, {-0.037f, 0.061f, 0}, {0.2933937f, 0.3400681f, 1}};
  pressFlavourChoice(*this, Flavour::Grapes, landing);
}

}  // namespace fizz
