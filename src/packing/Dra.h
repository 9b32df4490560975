// Dra: the truck-loading drag of "BottleSet1 (1)", carried by the bottle rack; the
// same behaviour as `Drag` with a `stop` flag of its own.
#pragma once

#include <vector>

#include "packing/set_drag.h"
#include "platform/script.h"
#include "platform/sprite.h"

namespace fizz {

class Dra : public Script {
  FIZZ_SCRIPT(Dra)
 public:
  static bool stop;

  std::vector<Handle<Sprite>> selectedItemsSpriteChilds;
  std::vector<int> arrayOfInitSO;
  Vec3 objectInitialPosition{};
  Vec3 offset{};

  static void describe(ClassBuilder<Dra>& c);
  void start() override;
  void press() override;
  void drag() override;
  void release() override;
  void touch(Collider& other) override;

 private:
  setdrag::Fields fields() { return {selectedItemsSpriteChilds, arrayOfInitSO, objectInitialPosition, offset}; }
};

}  // namespace fizz
