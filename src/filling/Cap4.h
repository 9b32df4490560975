// Cap4: the cap contact of bottle 4 of "BottleSet1", carried by the bottle
// rack. It obeys the cap lock `Cap1.triggerdisable` (filling/cap_contact.h).
#pragma once

#include "filling/cap_contact.h"

namespace fizz {

class Cap4 : public CapContact<Cap4> {
  FIZZ_SCRIPT(Cap4)
 public:
  static bool cap4applied;

  Handle<SceneObject> cap4;  // the cap of bottle 4

  static constexpr CapNames kNames{"cap4", "cap4applied"};
  static Handle<SceneObject> Cap4::*capField() { return &Cap4::cap4; }
  static bool& appliedFlag() { return cap4applied; }
};

}  // namespace fizz
