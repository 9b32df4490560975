// BackButtonScript: the back key of a scene. In the frame the key goes down
// it loads goToSceneName directly: no loading screen, no flag changes.
#pragma once

#include <string>

#include "engine/script.h"

namespace fizz {

class BackButtonScript : public Script {
  FIZZ_SCRIPT(BackButtonScript)
 public:
  std::string goToSceneName;

  static void describe(ClassBuilder<BackButtonScript>& c);
  void frame() override;
};

}  // namespace fizz
