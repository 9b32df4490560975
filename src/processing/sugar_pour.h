// The sugar spoon's pour over the mixing tank, shared by the spoon's own
// touch and the receiving side's: 1 s to the pouring point while tipping,
// 2 s of shaking with the sugar stream "MilkP" under "Sugar" showing, 1 s
// back to the side upright.
#pragma once

#include <functional>

#include "engine/object.h"
#include "engine/script.h"

namespace fizz::sugar {

inline constexpr Vec3 kPourPoint{0.03f, 0.35f, 0};
inline constexpr Vec3 kShakeTo{0.147f, 0.5f, 0};
inline constexpr Vec3 kRestPoint{-4.35f, 0.28f, 0};
inline constexpr float kTilt = -24.256f;

struct PourSteps {
  std::function<void()> streamOn;   // the stream shows (sounds start)
  std::function<void()> streamOff;  // the stream goes (sounds stop)
  std::function<void()> done;       // the spoon is back at the side
};

// The pour as a story told by `teller` (the script that started it): it
// ends, steps and all, when the teller or the spoon is destroyed.
void pour(Script& teller, SceneObject& spoon, PourSteps steps);

}  // namespace fizz::sugar
