// Cap3: the cap contact of bottle 3 of "BottleSet1", carried by the bottle
// rack. It obeys the cap lock `Cap1.triggerdisable` (filling/cap_contact.h).
#pragma once

#include "filling/cap_contact.h"

namespace fizz {

class Cap3 : public CapContact<Cap3> {
  FIZZ_SCRIPT(Cap3)
 public:
  static bool cap3applied;

  Handle<SceneObject> cap3;  // the cap of bottle 3

  static constexpr CapNames kNames{"cap3", "cap3applied"};
  static Handle<SceneObject> Cap3::*capField() { return &Cap3::cap3; }
  static bool& appliedFlag() { return cap3applied; }
};

}  // namespace fizz
