// Drag: the truck-loading drag of "BottleSet1", carried by the bottle rack.
// It holds the load count `counter` that the three set drags share; each
// drag class has its own `stop` flag.
#pragma once

#include <vector>

#include "packing/set_drag.h"
#include "platform/script.h"
#include "platform/sprite.h"

namespace fizz {

class Drag : public Script {
  FIZZ_SCRIPT(Drag)
 public:
  static bool stop;
  static int counter;  // sets that finished sliding into the truck

  std::vector<Handle<Sprite>> selectedItemsSpriteChilds;
  std::vector<int> arrayOfInitSO;
  Vec3 objectInitialPosition{};
  Vec3 offset{};

  static void describe(ClassBuilder<Drag>& c);
  void start() override;
  void press() override;
  void drag() override;
  void release() override;
  void touch(Collider& other) override;

 private:
  setdrag::Fields fields() { return {selectedItemsSpriteChilds, arrayOfInitSO, objectInitialPosition, offset}; }
};

}  // namespace fizz
