// BowlTrigger: the sugar pour run from the receiving side: whatever touches
// it makes its `sugar` spoon pour, with the same movements as the spoon's
// own pour but without sounds, hint or anything enabled afterwards.
#pragma once

#include "engine/script.h"

namespace fizz {

class BowlTrigger : public Script {
  FIZZ_SCRIPT(BowlTrigger)
 public:
  Handle<SceneObject> sugar;

  static void describe(ClassBuilder<BowlTrigger>& c);
  void touch(Collider& other) override;
};

}  // namespace fizz
