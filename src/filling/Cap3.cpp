// The cap of bottle 3 and its capped flag.
#include "filling/Cap3.h"

#include "filling/cap_contact.h"
#include "platform/object.h"

namespace fizz {

FIZZ_REGISTER_SCRIPT(Cap3);

bool Cap3::cap3applied = false;

void Cap3::describe(ClassBuilder<Cap3>& c) {
  c.field("cap3", &Cap3::cap3);
  c.field("audio", &Cap3::audio);
  c.state("cap3applied", &Cap3::cap3applied);
}

void Cap3::touch(Collider& other) { capping::capTouched(other, audio, cap3, cap3applied); }

}  // namespace fizz
