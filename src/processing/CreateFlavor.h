// CreateFlavor: the mini-game button. Once a flavour is chosen its press pans
// the camera to the mini-games, makes the live copy of the chosen flavour's
// mini-game template (`dup`), empties the colour bar and opens the flavour
// container. `count` counts the fruits that reached the target in the copy.
#pragma once

#include "engine/script.h"

namespace fizz {

class CreateFlavor : public Script {
  FIZZ_SCRIPT(CreateFlavor)
 public:
  Handle<SceneObject> miniGameforApple;
  Handle<SceneObject> miniGameforOrange;
  Handle<SceneObject> miniGameforGrapes;
  Handle<SceneObject> miniGameforCola;

  static int count;
  static Handle<SceneObject> dup;

  static void describe(ClassBuilder<CreateFlavor>& c);
  void press() override;
};

}  // namespace fizz
