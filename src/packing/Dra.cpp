// The truck-loading drag of "BottleSet1 (1)".
#include "packing/Dra.h"

namespace fizz {

FIZZ_REGISTER_SCRIPT(Dra);

}  // namespace fizz
