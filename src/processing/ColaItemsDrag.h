// ColaItemsDrag: a simple cola ingredient (citrus, kola nut, vanilla). On
// contact with the target it slides in, counts itself and is removed; while
// one slides (`stop`, shared by the three) the others cannot be dragged.
#pragma once

#include "processing/cola_drag.h"

namespace fizz {

class ColaItemsDrag : public cola::Ingredient {
  FIZZ_SCRIPT(ColaItemsDrag)
 public:
  static bool stop;

  static void describe(ClassBuilder<ColaItemsDrag>& c);
  void touch(Collider& other) override;

 protected:
  bool dragBlocked() const override { return stop; }
};

}  // namespace fizz
