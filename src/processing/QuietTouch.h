// QuietTouch: the answer to a press on station art whose own scripts stay
// silent. A press that reaches no collider and no UI element but lands on
// the drawn picture of one of `objects` (paths: kept objects too; their
// colliders are off until their turn), or with `taken` set a press that
// reaches one of them, plays `clip` on the effect player and gives that
// object a brief wobble (`wobble`: "tilt", "pulse" or "" for none). It
// changes nothing the game reads; a press while it wobbles is heard only.
#pragma once

#include <string>
#include <vector>

#include "engine/script.h"
#include "engine/sound.h"

namespace fizz {

class QuietTouch : public Script {
  FIZZ_SCRIPT(QuietTouch)
 public:
  std::vector<std::string> objects;
  SoundClip clip;
  std::string wobble = "tilt";
  bool taken = false;

  static void describe(ClassBuilder<QuietTouch>& c);
  void frame() override;

  // The listed object whose picture is drawn on top at a screen point, if
  // nothing else is drawn over it there (the hint hand aside).
  SceneObject* artAt(Vec2 screen) const;

 private:
  bool wasHeld_ = false;
  std::vector<double> wobbleUntil_;
};

}  // namespace fizz
