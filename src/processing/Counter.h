// Counter: watches the fruits of the fruit mini-game. When the second
// fruit's jump has ended (`count` 2) it cheers, points at the pour handle
// and opens it. `fillColor` lets the flavour container's colour bar fill.
#pragma once

#include "engine/script.h"

namespace fizz {

class Counter : public Script {
  FIZZ_SCRIPT(Counter)
 public:
  Handle<SceneObject> handle;

  static int count;
  static bool fillColor;

  static void describe(ClassBuilder<Counter>& c);
  void frame() override;
};

}  // namespace fizz
