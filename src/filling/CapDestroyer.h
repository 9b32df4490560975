// CapDestroyer: the cap catcher under the capping conveyor. Whatever falls
// into its trigger (a cap that missed every bottle) is destroyed.
#pragma once

#include "engine/script.h"

namespace fizz {

class CapDestroyer : public Script {
  FIZZ_SCRIPT(CapDestroyer)
 public:
  static void describe(ClassBuilder<CapDestroyer>&) {}
  void touch(Collider& other) override;
};

}  // namespace fizz
