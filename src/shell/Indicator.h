// Indicator: the hint pointer, one per scene that guides the player. Its
// class-level reference is set by the pointer's awake handler; point the
// hint places and rotates it and starts a 0.5 s bob repeated forever, hide
// the hint stops the bob for good and hides it.
//
// The pointer object itself is placed and turned exactly as asked; its
// picture, the child wired as `hand`, may be turned about the fingertip so
// that the hand stays on the screen: half round to reach in from the other
// side (a hint near the bottom edge points down at its target from above),
// or tilted a little (a hint near a side edge leans its hand inwards).
//
// Where a placement asks for a drag or a turn rather than a tap, the scene
// can give the pointer a motion cue: `cues[k]`, a child drawn beside the
// hand (an arrow, an arc), is shown while the placement starting at
// `cueAt[k]` is the pointer's, and hidden otherwise.
#pragma once

#include <vector>

#include "engine/math.h"
#include "engine/script.h"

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

  // The hand picture (a child carrying the Sprite); empty: never turned.
  Handle<SceneObject> hand;
  std::vector<Vec3> cueAt;                // placement start points (x, y)
  std::vector<Handle<SceneObject>> cues;  // the cue shown for each

  static void describe(ClassBuilder<Indicator>& c);
  void awake() override;
  void start() override;
  void lateFrame() override;

  // Share of the hand's picture inside the camera's view at both ends of
  // the last placement (the smaller), with the hand turned by `turn` degrees.
  float handOnScreen(float turn) const;

 private:
  void choosePose(bool fresh);
  void showCue(Vec2 start);
};

}  // namespace fizz
