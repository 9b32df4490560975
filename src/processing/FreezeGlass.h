// FreezeGlass: the freezing glass. Its body's gravity is switched off at the
// start, so the glass moves only by the lever's tween.
#pragma once

#include "engine/collider.h"
#include "engine/script.h"

namespace fizz {

class FreezeGlass : public Script {
  FIZZ_SCRIPT(FreezeGlass)
 public:
  static Handle<Body> rigidbody;

  static void describe(ClassBuilder<FreezeGlass>& c);
  void start() override;
};

}  // namespace fizz
