// The first set's truck-loading drag and the shared load count.
#include "packing/Drag.h"

#include "platform/object.h"

namespace fizz {

FIZZ_REGISTER_SCRIPT(Drag);

bool Drag::stop = false;
int Drag::counter = 0;

void Drag::describe(ClassBuilder<Drag>& c) {
  c.field("objectInitialPosition", &Drag::objectInitialPosition);
  c.field("offset", &Drag::offset);
  c.state("stop", &Drag::stop);
  c.state("counter", &Drag::counter);
}

// Unlike the other two set drags, this one leaves its own flag alone at start.
void Drag::start() { setdrag::start(object(), fields()); }

void Drag::press() { setdrag::press(object(), fields()); }
void Drag::drag() { setdrag::drag(object(), fields(), stop); }
void Drag::release() { setdrag::release(object(), fields(), stop); }
void Drag::touch(Collider& other) { setdrag::touch(object(), other, stop, Handle<Script>(this)); }

}  // namespace fizz
