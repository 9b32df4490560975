// CinamonBowl: the cinnamon bowl of the cola mini-game. On contact with the
// target it tips over it, the cinnamon slides in, and the bowl leaves; the
// other ingredients are shut meanwhile. Blocked by its own `stop`.
#pragma once

#include "processing/cola_drag.h"

namespace fizz {

class CinamonBowl : public cola::Ingredient {
  FIZZ_SCRIPT(CinamonBowl)
 public:
  bool stop = false;
  Handle<SceneObject> cinnamon;                       // leaves the bowl into the target
  Handle<SceneObject> oil, citrus, kolanul, vanilla;  // the other ingredients, each optional

  static void describe(ClassBuilder<CinamonBowl>& c);
  void touch(Collider& other) override;

 protected:
  bool dragBlocked() const override { return stop; }

 private:
  void setOthers(bool on);
};

}  // namespace fizz
