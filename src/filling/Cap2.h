// Cap2: the cap contact of bottle 2 of "BottleSet1", carried by the bottle
// rack. It obeys the cap lock `Cap1.triggerdisable` (filling/cap_contact.h).
#pragma once

#include "filling/cap_contact.h"

namespace fizz {

class Cap2 : public CapContact<Cap2> {
  FIZZ_SCRIPT(Cap2)
 public:
  static bool cap2applied;

  Handle<SceneObject> cap2;  // the cap of bottle 2

  static constexpr CapNames kNames{"cap2", "cap2applied"};
  static Handle<SceneObject> Cap2::*capField() { return &Cap2::cap2; }
  static bool& appliedFlag() { return cap2applied; }
};

}  // namespace fizz
