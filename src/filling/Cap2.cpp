// The cap of bottle 2 and its capped flag.
#include "filling/Cap2.h"

#include "filling/cap_contact.h"
#include "platform/object.h"

namespace fizz {

FIZZ_REGISTER_SCRIPT(Cap2);

bool Cap2::cap2applied = false;

void Cap2::describe(ClassBuilder<Cap2>& c) {
  c.field("cap2", &Cap2::cap2);
  c.field("audio", &Cap2::audio);
  c.state("cap2applied", &Cap2::cap2applied);
}

void Cap2::touch(Collider& other) { capping::capTouched(other, audio, cap2, cap2applied); }

}  // namespace fizz
