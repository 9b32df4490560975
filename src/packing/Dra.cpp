// The truck-loading drag of "BottleSet1 (1)".
#include "packing/Dra.h"

#include "platform/object.h"

namespace fizz {

FIZZ_REGISTER_SCRIPT(Dra);

bool Dra::stop = false;

void Dra::describe(ClassBuilder<Dra>& c) {
  c.field("objectInitialPosition", &Dra::objectInitialPosition);
  c.field("offset", &Dra::offset);
  c.state("stop", &Dra::stop);
}

// Its own flag is cleared when a new rack comes to life.
void Dra::start() {
  stop = false;
  setdrag::start(object(), fields());
}

void Dra::press() { setdrag::press(object(), fields()); }
void Dra::drag() { setdrag::drag(object(), fields(), stop); }
void Dra::release() { setdrag::release(object(), fields(), stop); }
void Dra::touch(Collider& other) { setdrag::touch(object(), other, stop, Handle<Script>(this)); }

}  // namespace fizz
