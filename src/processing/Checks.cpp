// Station start: the kept bottle rack is hidden here, the gates are set, and
// the class-level progress that a visit left half-way would carry into this
// one (a fruit or ingredient caught mid-animation, a tank caught filling or
// full) is cleared, since it would block this visit for good. The counts the
// mini-games carry over on purpose are left alone.
#include "processing/Checks.h"

#include "platform/object.h"
#include "processing/ColaItemsDrag.h"
#include "processing/FruitDrag.h"
#include "processing/WaterPipeWheelClick.h"
#include "processing/WaterWheelClick.h"
#include "shell/NextScene.h"

namespace fizz {

bool Checks::selection = false;
bool Checks::flavor = false;

void Checks::describe(ClassBuilder<Checks>& c) {
  c.state("selection", &Checks::selection);
  c.state("flavor", &Checks::flavor);
}

void Checks::start() {
  if (SceneObject* rack = NextScene::bottlesDuplicate.get()) rack->setActive(false);
  selection = true;
  flavor = false;

  // Left-over progress of an earlier visit that no handler of this visit
  // would ever clear.
  FruitDrag::stop = false;
  ColaItemsDrag::stop = false;
  WaterWheelClick::waterWheelClick = false;
  WaterWheelClick::i = 0;
  WaterPipeWheelClick::i = 1.3f;
}

}  // namespace fizz
