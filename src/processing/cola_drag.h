// What the five cola ingredients share: carried with the hint standing
// still over the bowl (its start and bob are the same point), and the hint
// gone at every release. The blocking flag is the simple ingredients'
// class-wide flag or the bowl's and bottle's own.
#pragma once

#include "station/draggable.h"
#include "station/ops.h"

namespace fizz::cola {

inline constexpr station::HintSpot kOverBowl{{9.66f, 0.11f}, 130, {9.66f, 0.11f}};

class Ingredient : public station::Draggable {
 protected:
  Ingredient() : Draggable({.carryHint = kOverBowl}) {}
  void released() override { station::hideHint(); }
};

// Switches the colliders of the other ingredients (each optional).
inline void setOthers(std::initializer_list<SceneObject*> others, bool on) {
  for (SceneObject* o : others) station::setCollider(o, on);
}

}  // namespace fizz::cola
