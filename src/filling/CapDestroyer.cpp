// A missed cap ends here.
#include "filling/CapDestroyer.h"

#include "engine/collider.h"
#include "engine/engine.h"

namespace fizz {

FIZZ_REGISTER_SCRIPT(CapDestroyer);

void CapDestroyer::touch(Collider& other) { engine().destroy(other.object()); }

}  // namespace fizz
