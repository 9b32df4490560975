// The truck-loading drag of "BottleSet1 (2)".
#include "packing/drag2.h"

namespace fizz {

FIZZ_REGISTER_SCRIPT(drag2);

}  // namespace fizz
