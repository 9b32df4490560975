// BottleDrag: one bottle of the kept rack in the shop, attached at run time
// by RepositionBottles. The bottle follows the pointer while the drag lock
// is open, is drawn 10 above its resting orders while carried, and goes back
// to where it was first pressed when let go anywhere but on a shelf.
#pragma once

#include <vector>

#include "engine/script.h"
#include "engine/sprite.h"

namespace fizz {

class BottleDrag : public Script {
  FIZZ_SCRIPT(BottleDrag)
 public:
  // The drag lock: closed while a bottle glides onto a shelf.
  static bool dragEnable;

  Vec3 objectInitialPosition{};  // local position at the first press
  int i = 0;                     // 1 once the first press has recorded it

  static void describe(ClassBuilder<BottleDrag>& c);
  void start() override;
  void press() override;
  void drag() override;
  void release() override;
  // Puts every collected sprite back on its resting order.
  void BackToNormal();

 private:
  std::vector<Handle<Sprite>> selectedItemsSpriteChilds;  // the bottle's sprites, hidden ones too
  std::vector<int> arrayOfInitSO;                         // their orders at start
};

}  // namespace fizz
