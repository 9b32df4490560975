// FindBottles: the "bottleFilling" layout of the kept bottle rack. Its start
// finds the visible rack "Bottles" (shown by the filling machine's start,
// which the scene lists first), clears the cap lock, places the rack at the
// origin with its sets and bottles where the filling machine expects them,
// empties every bottle and hides the caps and packing boxes, opens the four
// bottles of "BottleSet1" to falling caps and hides the banner ad.
#pragma once

#include "engine/math.h"
#include "engine/script.h"

namespace fizz {

class FindBottles : public Script {
  FIZZ_SCRIPT(FindBottles)
 public:
  // The rack as found when "bottleFilling" starts (empty without one).
  static Handle<SceneObject> bottles;

  // Local positions of the sets under the rack, and of the bottles in a set.
  static constexpr Vec2 kSet1{-0.25f, -1.12f}, kSet2{-3.29f, -1.12f}, kSet3{-6.33f, -1.12f};
  static constexpr Vec2 kBottleAt[4] = {{-0.57f, -0.988f}, {-0.02f, -0.988f}, {0.61f, -0.988f}, {1.22f, -0.988f}};
  static constexpr Vec2 kBottleScale{0.4060221f, 0.4206269f};
  static constexpr const char* kSetNames[3] = {"BottleSet1", "BottleSet1 (1)", "BottleSet1 (2)"};
  static constexpr const char* kBottleNames[4] = {"Bottle", "Bottle (1)", "Bottle (2)", "Bottle (3)"};
  static constexpr int kFirstLiquid = 12;  // children 12..15 of a bottle
  static constexpr int kCap = 16;          // child 16 of a bottle

  static void describe(ClassBuilder<FindBottles>& c);
  void start() override;
};

}  // namespace fizz
