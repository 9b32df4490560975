// Shelf2: the shop's upper shelf. It takes bottles like Shelf1 at its own
// height and, once full, hands every further bottle to Shelf1.
#pragma once

#include "engine/script.h"
#include "engine/sound.h"

namespace fizz {

class Shelf2 : public Script {
  FIZZ_SCRIPT(Shelf2)
 public:
  int ia = 0;                 // bottles on this shelf (0 to 6); set in the scene
  Handle<SoundSource> knock;  // answers a tap on the shelf itself

  static constexpr float kSlotY = 1.58f;

  static void describe(ClassBuilder<Shelf2>& c);
  void press() override;
  void touch(Collider& other) override;
  void frame() override;
};

}  // namespace fizz
