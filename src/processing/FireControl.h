// FireControl: the "Fire" button under "Control". Its press arms the lever
// for heating (`fireClicked`) and points at it.
#pragma once

#include "engine/script.h"

namespace fizz {

class FireControl : public Script {
  FIZZ_SCRIPT(FireControl)
 public:
  Handle<SceneObject> handleobject;  // the lever

  static bool fireClicked;

  static void describe(ClassBuilder<FireControl>& c);
  void start() override;
  void press() override;
};

}  // namespace fizz
