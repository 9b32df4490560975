// The upper shelf. Unlike Shelf1 it opens the other shelf again after its
// own sixth bottle too.
#include "delivery/Shelf2.h"

#include "delivery/Shelf1.h"
#include "delivery/shelf_place.h"
#include "engine/collider.h"
#include "engine/engine.h"
#include "station/ops.h"

namespace fizz {

FIZZ_REGISTER_SCRIPT(Shelf2);

void Shelf2::describe(ClassBuilder<Shelf2>& c) {
  c.field("ia", &Shelf2::ia);
  c.field("knock", &Shelf2::knock);
}

void Shelf2::press() {
  if (SoundSource* s = knock.get()) s->playOnce(s->clip);
}

void Shelf2::touch(Collider& other) {
  Handle<Shelf2> self = this;
  shop::placeBottle(*this, other.object(), {kSlotY, "Shelf1", true}, ia, [self] {
    if (Shelf2* s = self.get()) s->ia += 1;
    Shelf1::count += 1;
  });
}

void Shelf2::frame() {
  if (ia == 6) {
    station::setCollider(&object(), false);
    station::setCollider(engine().find("Shelf1"), true);
  }
}

}  // namespace fizz
