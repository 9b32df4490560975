// MainScript: the main menu's start. Stores personalised consent when no
// answer is stored yet, then either shows the privacy panel (not yet
// confirmed) or initializes the ads.
#pragma once

#include "engine/script.h"

namespace fizz {

class MainScript : public Script {
  FIZZ_SCRIPT(MainScript)
 public:
  Handle<SceneObject> privacyPanel;

  static void describe(ClassBuilder<MainScript>& c);
  void start() override;
};

}  // namespace fizz
