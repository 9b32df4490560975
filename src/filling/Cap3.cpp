// The cap of bottle 3 and its capped flag.
#include "filling/Cap3.h"

namespace fizz {

FIZZ_REGISTER_SCRIPT(Cap3);

bool Cap3::cap3applied = false;

}  // namespace fizz
