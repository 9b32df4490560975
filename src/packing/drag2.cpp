// The truck-loading drag of "BottleSet1 (2)".
#include "packing/drag2.h"

#include "platform/object.h"

namespace fizz {

FIZZ_REGISTER_SCRIPT(drag2);

bool drag2::stop = false;

void drag2::describe(ClassBuilder<drag2>& c) {
  c.field("objectInitialPosition", &drag2::objectInitialPosition);
  c.field("offset", &drag2::offset);
  c.state("stop", &drag2::stop);
}

// Its own flag is cleared when a new rack comes to life.
void drag2::start() {
  stop = false;
  setdrag::start(object(), fields());
}

void drag2::press() { setdrag::press(object(), fields()); }
void drag2::drag() { setdrag::drag(object(), fields(), stop); }
void drag2::release() { setdrag::release(object(), fields(), stop); }
void drag2::touch(Collider& other) { setdrag::touch(object(), other, stop, Handle<Script>(this)); }

}  // namespace fizz
