// back: the truck's back door. A tap (its collider takes only one) plays its
// closing animation and counts it in `front.a`.
#pragma once

#include "engine/script.h"

namespace fizz {

class back : public Script {
  FIZZ_SCRIPT(back)
 public:
  static void describe(ClassBuilder<back>& c);
  void press() override;
};

namespace doors {
// What a tap on either door does.
void shut(SceneObject& door);
}  // namespace doors

}  // namespace fizz
