// The cap of bottle 4 and its capped flag.
#include "filling/Cap4.h"

namespace fizz {

FIZZ_REGISTER_SCRIPT(Cap4);

bool Cap4::cap4applied = false;

}  // namespace fizz
