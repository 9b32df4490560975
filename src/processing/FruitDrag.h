// FruitDrag: a fruit of the fruit mini-game. It is dragged onto the target;
// on contact it spins and jumps in, counts itself and is removed. While one
// fruit jumps (`stop`), no fruit can be dragged.
#pragma once

#include "station/draggable.h"

namespace fizz {

class FruitDrag : public station::Draggable {
  FIZZ_SCRIPT(FruitDrag)
 public:
  static constexpr station::HintSpot kOverJuicer{{9.57f, 0.84f}, 130, {9.57f, 0.7f}};
  static constexpr station::HintSpot kNextFruit{{12.65f, -0.61f}, 0, {12.65f, -0.49f}};

  static bool stop;

  FruitDrag() : Draggable({.carryHint = kOverJuicer}) {}
  static void describe(ClassBuilder<FruitDrag>& c);
  void touch(Collider& other) override;

 protected:
  bool dragBlocked() const override { return stop; }
  void released() override;
};

}  // namespace fizz
