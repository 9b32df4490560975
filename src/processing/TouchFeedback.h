// TouchFeedback: the answer a touch gets where the game's own script stays
// silent or does nothing yet. A press plays `pressClip` and, with `wobble`
// set, rocks ("tilt") or pulses ("pulse") the object briefly; a collider
// entering this trigger (something landing in it) plays `landClip`. The
// clips play on the scene's effect player. Nothing the game reads changes:
// a wobble ends exactly where it began, and presses during one are heard but
// not wobbled again. With `byScript` set the press is left to the object's
// own script, which calls answer() with whether the touch did something.
// `releaseClip` plays when the press on the object ends (something let go).
#pragma once

#include <string>

#include "engine/math.h"
#include "engine/script.h"
#include "engine/sound.h"

namespace fizz {

class TouchFeedback : public Script {
  FIZZ_SCRIPT(TouchFeedback)
 public:
  SoundClip pressClip;
  SoundClip landClip;
  SoundClip releaseClip;  // let go (a piece dropped)
  std::string wobble;  // "", "tilt" or "pulse"
  SoundClip notReadyClip;  // answer() for a touch that does nothing yet (with a tilt)
  bool byScript = false;

  static void describe(ClassBuilder<TouchFeedback>& c);
  void press() override;
  void release() override;
  void touch(Collider& other) override;

  // Plays a clip once on the scene's effect player (nothing without one).
  static void play(const SoundClip& clip);
  // The brief wobble of `wobble` on an object ("tilt" or "pulse").
  static void wobbleOnce(SceneObject& object, const std::string& kind);
  // The answer of the object's TouchFeedback (if it has one) to a touch that
  // did something (`done`: the press clip and wobble) or nothing yet (the
  // not-ready clip and a tilt).
  static void answer(SceneObject& object, bool done);

 private:
  void wobbleNow(const std::string& kind);
  double wobbleUntil_ = -1;
};

}  // namespace fizz
