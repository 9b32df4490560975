// The press of a flavour choice, the same for the four choices: the
// flavour flags are set, the other choices and the choice box go, and the
// chosen picture moves onto the flavour container's label.
#pragma once

#include <array>

#include "engine/math.h"
#include "engine/script.h"

namespace fizz {

enum class Flavour { Apple, Orange, Grapes, Vanilla };

// Sets the flag of `chosen` and clears the other three.
void setFlavourFlags(Flavour chosen);

struct ChoiceLanding {
  std::array<const char*, 3> others;  // the other choices under "Flavor/Add Flavor"
  Vec3 localPosition;                 // on the container's label
  Vec3 scale;
};

// The whole press handler of a choice (does nothing while the choices are shut).
void pressFlavourChoice(Script& choice, Flavour flavour, const ChoiceLanding& landing);

}  // namespace fizz
