// The cap lock and the caps that capping bottle 1 shows.
#include "filling/Cap1.h"

#include "filling/cap_contact.h"
#include "engine/object.h"

namespace fizz {

FIZZ_REGISTER_SCRIPT(Cap1);

bool Cap1::cap1applied = false;

void Cap1::describe(ClassBuilder<Cap1>& c) {
  c.field("cap1", &Cap1::cap1);
  c.field("cap5", &Cap1::cap5);
  c.field("cap6", &Cap1::cap6);
  c.field("cap7", &Cap1::cap7);
  c.field("cap8", &Cap1::cap8);
  c.field("cap9", &Cap1::cap9);
  c.field("cap10", &Cap1::cap10);
  c.field("cap11", &Cap1::cap11);
  c.field("cap12", &Cap1::cap12);
  c.field("audio", &Cap1::audio);
  c.state("triggerdisable", &Cap1::triggerdisable);
  c.state("cap1applied", &Cap1::cap1applied);
}

void Cap1::touch(Collider& other) {
  if (!capping::capTouched(other, audio, cap1, cap1applied)) return;
  // The bottles of the two hidden sets are capped at the same moment.
  for (auto* cap : {&cap5, &cap6, &cap7, &cap8, &cap9, &cap10, &cap11, &cap12})
    if (SceneObject* o = cap->get()) o->setActive(true);
}

}  // namespace fizz
