// FruitDrag: a fruit of the fruit mini-game. It is dragged onto the target;
// on contact it spins and jumps in, counts itself and is removed. While one
// fruit jumps (`stop`), no fruit can be dragged.
#pragma once

#include "platform/script.h"

namespace fizz {

class FruitDrag : public Script {
  FIZZ_SCRIPT(FruitDrag)
 public:
  Vec3 objectInitialPosition{};

  static bool stop;

  static void describe(ClassBuilder<FruitDrag>& c);
  void start() override;
  void press() override;
  void drag() override;
  void release() override;
  void touch(Collider& other) override;
};

}  // namespace fizz
