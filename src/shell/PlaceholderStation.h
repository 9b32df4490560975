// PlaceholderStation: stands in for a station's own steps until they are
// built, so the flow can be walked. It sits on the station's completion
// button: at start it points the hint at the button; a station whose own
// completion script is not built yet names the flag and scene number its
// press sets and loads.
#pragma once

#include <string>

#include "platform/script.h"

namespace fizz {

class PlaceholderStation : public Script {
  FIZZ_SCRIPT(PlaceholderStation)
 public:
  bool pointHint = true;
  std::string unlocks;   // "labelling1", "bottlefilling1", "packing1", "delivery1" or ""
  int sceneNumber = -1;  // loaded through the loading screen on press; -1: none

  static void describe(ClassBuilder<PlaceholderStation>& c);
  void start() override;
  void press() override;
};

}  // namespace fizz
