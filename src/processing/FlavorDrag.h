// FlavorDrag: the flavour container "Flavor". It is dragged sideways at a
// fixed height onto the mixing tank; on contact it lifts, moves over the
// tank, empties its colour bar (0.01 a frame) and moves aside, which opens
// the water-tank wheel. After the contact it is never dragged again.
#pragma once

#include "station/draggable.h"

namespace fizz {

class FlavorDrag : public station::Draggable {
  FIZZ_SCRIPT(FlavorDrag)
 public:
  static constexpr float kDragHeight = 1.33f;  // world y while dragged
  static constexpr float kFull = 1.22f;
  static constexpr float kStep = 0.01f;  // per frame while emptying
  static constexpr station::HintSpot kOverTank{{-0.04f, 0.29f}, 130, {-0.04f, 0.22f}};
  static constexpr station::HintSpot kOnContainer{{4.31f, -0.32f}, 0, {4.31f, -0.25f}};
  static constexpr station::HintSpot kOnTankWheel{{2.158f, -1.039f}, 0, {2.158f, -0.972f}};

  bool stop = false;
  bool decreaseFill = false;
  float i = kFull;

  FlavorDrag() : Draggable({.raise = false, .height = kDragHeight, .carryHint = kOverTank}) {}
  static void describe(ClassBuilder<FlavorDrag>& c);
  void touch(Collider& other) override;
  void frame() override;

 protected:
  bool dragBlocked() const override { return stop; }
  void released() override;
};

}  // namespace fizz
