// Dra: the truck-loading drag of "BottleSet1 (1)", carried by the bottle rack; the
// same behaviour as `Drag` with a `stop` flag of its own.
#pragma once

#include "packing/set_drag.h"

namespace fizz {

class Dra : public SetDrag<Dra> {
  FIZZ_SCRIPT(Dra)
};

}  // namespace fizz
