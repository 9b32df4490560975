// BackgroundSound: the music object. The newest one replaces the old: its
// start handler destroys the surviving music object, if any, and makes
// itself the one that survives scene loads.
#pragma once

#include "engine/script.h"

namespace fizz {

class BackgroundSound : public Script {
  FIZZ_SCRIPT(BackgroundSound)
 public:
  static Handle<SceneObject> duplicate;  // the music object that survives loads

  static void describe(ClassBuilder<BackgroundSound>& c);
  void start() override;
};

}  // namespace fizz
