// Indicator: the hint pointer, one per scene that guides the player. Its
// class-level reference is set by the pointer's awake handler; point the
// hint places and rotates it and starts a 0.5 s bob repeated forever, hide
// the hint stops the bob for good and hides it.
#pragma once

#include "platform/math.h"
#include "platform/script.h"

namespace fizz {

class Indicator : public Script {
  FIZZ_SCRIPT(Indicator)
 public:
  static Handle<SceneObject> indicator;

  // The arguments of the last point-the-hint (for the driver and the bot).
  struct Hint {
    bool pointed = false;
    Vec2 start{};
    float angle = 0;
    Vec2 bob{};
  };
  static Hint last;

  static void pointTheHint(Vec2 start, float angle, Vec2 bob);
  static void hideTheHint();

  static void describe(ClassBuilder<Indicator>& c);
  void awake() override;
  void start() override;
};

}  // namespace fizz
