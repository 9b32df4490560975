// The shared contact of the four bottles; the touching object is not
// tested: anything with a body that reaches a bottle is taken as a cap.
#include "filling/cap_contact.h"

#include "filling/Cap1.h"
#include "engine/collider.h"
#include "engine/engine.h"

namespace fizz::capping {

bool capTouched(Collider& other, const Handle<SoundSource>& audio, const Handle<SceneObject>& cap, bool& applied) {
  if (Cap1::triggerdisable) return false;
  if (SoundSource* s = audio.get()) s->play();
  other.object().engine().destroy(other.object());
  if (SceneObject* c = cap.get()) c->setActive(true);
  applied = true;
  return true;
}

}  // namespace fizz::capping
