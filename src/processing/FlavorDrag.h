// FlavorDrag: the flavour container "Flavor". It is dragged sideways at a
// fixed height onto the mixing tank; on contact it lifts, moves over the
// tank, empties its colour bar (0.01 a frame) and moves aside, which opens
// the water-tank wheel. After the contact it is never dragged again.
#pragma once

#include "platform/script.h"

namespace fizz {

class FlavorDrag : public Script {
  FIZZ_SCRIPT(FlavorDrag)
 public:
  static constexpr float kDragHeight = 1.33f;  // world y while dragged
  static constexpr float kFull = 1.22f;
  static constexpr float kStep = 0.01f;  // per frame while emptying

  Vec3 objectInitialPosition{};
  bool stop = false;
  bool decreaseFill = false;
  float i = kFull;

  static void describe(ClassBuilder<FlavorDrag>& c);
  void start() override;
  void drag() override;
  void release() override;
  void touch(Collider& other) override;
  void frame() override;
};

}  // namespace fizz
