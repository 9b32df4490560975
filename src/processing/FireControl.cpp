// "Fire": its collider is opened by the mixer's end.
#include "processing/FireControl.h"

#include "engine/object.h"
#include "shell/Indicator.h"
#include "station/ops.h"

namespace fizz {

// Hands control from the button to the lever: the press closes this collider, opens the lever's,
// and sets the flag that ColdControl::press() clears.
FIZZ_REGISTER_SCRIPT(FireControl);

bool FireControl::fireClicked = false;

void FireControl::describe(ClassBuilder<FireControl>& c) {
  c.field("handleobject", &FireControl::handleobject);
  c.state("fireClicked", &FireControl::fireClicked);
}

// The flag is static, so without this it would keep its value from an earlier visit.
void FireControl::start() { fireClicked = false; }

void FireControl::press() {
  station::setCollider(&object(), false);
  station::setCollider(handleobject.get(), true);
  Indicator::pointTheHint({-2.27f, -2.45f}, 0, {-2.27f, -2.4f});
  fireClicked = true;
}

}  // namespace fizz
