// BottleDragAndAnimation: the oil bottle of the cola mini-game. On contact
// with the target its cap pops off, it tips over the target and shakes the
// oil in, then leaves; the other ingredients are shut meanwhile. Blocked by
// its own `stop`.
#pragma once

#include "processing/cola_drag.h"

namespace fizz {

class BottleDragAndAnimation : public cola::Ingredient {
  FIZZ_SCRIPT(BottleDragAndAnimation)
 public:
  bool stop = false;
  Handle<SceneObject> cap;                                     // the bottle's cap
  Handle<SceneObject> oil;                                     // the oil stream, inactive at first
  Handle<SceneObject> cinnamonbowl, citrus, kolanul, vanilla;  // the other ingredients, each optional

  static void describe(ClassBuilder<BottleDragAndAnimation>& c);
  void touch(Collider& other) override;

 protected:
  bool dragBlocked() const override { return stop; }

 private:
  void setOthers(bool on);
};

}  // namespace fizz
