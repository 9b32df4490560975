// The cap of bottle 4 and its capped flag.
#include "filling/Cap4.h"

#include "filling/cap_contact.h"
#include "platform/object.h"

namespace fizz {

FIZZ_REGISTER_SCRIPT(Cap4);

bool Cap4::cap4applied = false;

void Cap4::describe(ClassBuilder<Cap4>& c) {
  c.field("cap4", &Cap4::cap4);
  c.field("audio", &Cap4::audio);
  c.state("cap4applied", &Cap4::cap4applied);
}

void Cap4::touch(Collider& other) { capping::capTouched(other, audio, cap4, cap4applied); }

}  // namespace fizz
