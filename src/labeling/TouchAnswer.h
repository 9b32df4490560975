// TouchAnswer: a small answer to a touch on something that does nothing
// (yet): the design board's locked rows, the sample bottle, the machine's
// switch before the board has been opened. It plays its sound and, when
// asked, gives its object a quick springy wobble; it changes no state.
#pragma once

#include "engine/object.h"
#include "engine/script.h"
#include "engine/sound.h"

namespace fizz {

class TouchAnswer : public Script {
  FIZZ_SCRIPT(TouchAnswer)
 public:
  Handle<SoundSource> sound;
  bool wobble = false;

  static void describe(ClassBuilder<TouchAnswer>& c);
  void start() override;
  void press() override;

 private:
  Vec3 restScale_{1, 1, 1};
};

}  // namespace fizz
