// ColaItemsDrag: a simple cola ingredient (citrus, kola nut, vanilla). On
// contact with the target it slides in, counts itself and is removed; while
// one slides (`stop`, shared by the three) the others cannot be dragged.
#pragma once

#include "platform/script.h"

namespace fizz {

class ColaItemsDrag : public Script {
  FIZZ_SCRIPT(ColaItemsDrag)
 public:
  Vec3 objectInitialPosition{};

  static bool stop;

  static void describe(ClassBuilder<ColaItemsDrag>& c);
  void start() override;
  void press() override;
  void drag() override;
  void release() override;
  void touch(Collider& other) override;
};

}  // namespace fizz
