// drag2: the truck-loading drag of "BottleSet1 (2)", carried by the bottle rack; the
// same behaviour as `Drag` with a `stop` flag of its own.
#pragma once

#include "packing/set_drag.h"

namespace fizz {

class drag2 : public SetDrag<drag2> {
  FIZZ_SCRIPT(drag2)
};

}  // namespace fizz
