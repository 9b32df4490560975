// The receiving-side pour. The Processing scene lets the spoon run its own
// pour and does not use this one as well, or the spoon would pour twice.
#include "processing/BowlTrigger.h"

#include "engine/collider.h"
#include "engine/object.h"
#include "processing/sugar_pour.h"

namespace fizz {

FIZZ_REGISTER_SCRIPT(BowlTrigger);

void BowlTrigger::describe(ClassBuilder<BowlTrigger>& c) { c.field("sugar", &BowlTrigger::sugar); }

void BowlTrigger::touch(Collider& other) {
  Handle<BoxCollider> touched = other.object().get<BoxCollider>();
  if (touched) touched->setEnabled(false);
  SceneObject* spoon = sugar.get();
  if (!spoon) return;
  sugar::pour(*this, *spoon, {{}, {}, [touched] {
                                if (touched) touched->setEnabled(true);
                              }});
}

}  // namespace fizz
