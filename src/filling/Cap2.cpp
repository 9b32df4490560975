// The cap of bottle 2 and its capped flag.
#include "filling/Cap2.h"

namespace fizz {

FIZZ_REGISTER_SCRIPT(Cap2);

bool Cap2::cap2applied = false;

}  // namespace fizz
