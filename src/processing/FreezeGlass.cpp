// The freezing glass's body, taken at the start.
#include "processing/FreezeGlass.h"

#include "engine/object.h"

namespace fizz {

FIZZ_REGISTER_SCRIPT(FreezeGlass);

Handle<Body> FreezeGlass::rigidbody;

void FreezeGlass::describe(ClassBuilder<FreezeGlass>& c) { c.state("rigidbody", &FreezeGlass::rigidbody); }

void FreezeGlass::start() {
  rigidbody = object().get<Body>();
  if (Body* b = rigidbody.get()) b->gravityScale = 0;
}

}  // namespace fizz
