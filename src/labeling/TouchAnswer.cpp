// The wobble swells the object by 12 % and settles back on the scale it had
// at the start, so quick repeated touches never leave it grown.
#include "labeling/TouchAnswer.h"

#include "engine/engine.h"
#include "engine/sequence.h"

namespace fizz {

FIZZ_REGISTER_SCRIPT(TouchAnswer);

void TouchAnswer::describe(ClassBuilder<TouchAnswer>& c) {
  c.field("sound", &TouchAnswer::sound);
  c.field("wobble", &TouchAnswer::wobble);
}

void TouchAnswer::start() { restScale_ = object().transform().localScale(); }

void TouchAnswer::press() {
  if (SoundSource* s = sound.get()) s->playOnce(s->clip);
  if (!wobble) return;
  const Vec3 rest = restScale_;
  const Vec3 swell{rest.x * 1.12f, rest.y * 1.12f, rest.z};
  Sequence(*this)
      .then([this, swell] { return engine().tweens().scale(object(), swell, 0.08f); })
      .then([this, rest] { return engine().tweens().scale(object(), rest, 0.12f); })
      .start();
}

}  // namespace fizz
