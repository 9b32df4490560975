// GetBottles: the "Packing" layout of the kept bottle rack. Shows it, stands
// it where the last label-machine run left it (x 9.12) with its three sets
// back at their filling-station world places, the first set's bottles
// untouchable and the packing boxes hidden at their packing places.
#pragma once

#include "engine/script.h"

namespace fizz {

class GetBottles : public Script {
  FIZZ_SCRIPT(GetBottles)
 public:
  static constexpr float kRackX = 9.12f;
  // World places of "BottleSet1", "BottleSet1 (1)", "BottleSet1 (2)".
  static constexpr Vec3 kSetWorld[3] = {{-0.25f, -1.12f, 0}, {-3.29f, -1.12f, 0}, {-6.33f, -1.12f, 0}};
  // Local places of each set's packing box.
  static constexpr Vec3 kBoxLocal[3] = {{0.361f, -1.14f, 0}, {0.354f, -1.14f, 0}, {0.351f, -1.14f, 0}};

  static void describe(ClassBuilder<GetBottles>& c);
  void start() override;
};

}  // namespace fizz
