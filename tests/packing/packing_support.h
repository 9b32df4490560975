// Helpers of the Packing station tests: a kept rack as a real game carries
// it in (the prefab made to survive loads, as the Labeling completion does,
// and left where the filling station leaves it), the station opened with
// it, and the steps of a play through the station that several tests share.
#pragma once

#include <string>
#include <vector>

#include "packing/Dra.h"
#include "packing/Drag.h"
#include "packing/DragScrew.h"
#include "packing/drag2.h"
#include "packing/hints.h"
#include "engine/animation.h"
#include "engine/engine.h"
#include "engine/sprite.h"
#include "shell/NextScene.h"
#include "support/rack_fixture.h"

namespace fizz::test {

class PackingTest : public RackTest {
 protected:
  static constexpr const char* kSets[3] = {"Bottles/BottleSet1", "Bottles/BottleSet1 (1)", "Bottles/BottleSet1 (2)"};
  static constexpr const char* kBoxes[3] = {"Bottles/BottleSet1/Back", "Bottles/BottleSet1 (1)/Back (1)",
                                            "Bottles/BottleSet1 (2)/Back (1)"};
  static constexpr Vec2 kScrew1{1.875f, -0.51f}, kScrew2{-1.495f, -0.52f};
  // Up, across above the first screw (the shaft hangs down and right of the
  // grip) and down onto the second.
  inline static const std::vector<Vec2> kWayToScrew2{{2.8f, 1.8f}, {-1.6f, 1.8f}, kScrew2};
  static constexpr const char* kScrewdriver = "MiniGame/Tools/Screwdriver";
  static constexpr const char* kHandle = "Controls/Handle";
  static constexpr const char* kCar = "MiniGame2/Car";
  static constexpr const char* kTrigger = "MiniGame2/Car/Loading Trigger";

  void SetUp() override {
    RackTest::SetUp();
    makeKeptRack();
  }

  // The rack "Bottles" kept across loads and recorded as the kept rack, laid
  // out as the filling station leaves it: at x 9.12 after its three runs,
  // the first set at its capping place with its animation on, the other two
  // hidden, boxes hidden; then hidden as the level selection hides it.
  void makeKeptRack() {
    ASSERT_NO_FATAL_FAILURE(keepRackPrefab());
    SceneObject& rack = need("Bottles");
    rack.transform().setPosition({9.12f, 0, 0});
    SceneObject& set1 = need(kSets[0]);
    set1.transform().setLocalPosition({0.22f, -1.05f, 0});
    if (auto* a = set1.get<AnimationPlayer>()) a->setEnabled(true);
    need(kSets[1]).setActive(false);
    need(kSets[2]).setActive(false);
    frames(1);  // the rack's own start handlers (the set drags collect their sprites)
    rack.setActive(false);
  }

  void openStation() { openScene("Packing"); }

  // Presses the screwdriver where the hint taps and drags it along `way`
  // until a screw takes it (the screwdriver's drag gate closes); no release.
  bool dragScrewdriverOnto(std::vector<Vec2> way) {
    Vec2 from = hintTap();
    press(from);
    for (Vec2 to : way) {
      if (dragUntil(DragPath{from, to, 30}, [] { return !DragScrew::stop; })) return true;
      from = to;
    }
    return !DragScrew::stop;
  }
  // Tightens the first, then the second screw, each to its end.
  void tightenScrew(int n) {
    const bool ok = n == 1 ? dragScrewdriverOnto({kScrew1}) : dragScrewdriverOnto(kWayToScrew2);
    ASSERT_TRUE(ok) << "screw " << n << " took the screwdriver";
    release();
    seconds(7.2f);  // onto the screw, tilt, 3 s turn, tilt back, rest
  }
  // From the broken machine to the handle's hint.
  void repair() {
    tapHint("Packing Machine");
    seconds(1.1f);
    tightenScrew(1);
    tightenScrew(2);
    seconds(3.2f);  // the panel waits 2 s (as the second sequence ends) and slides away 3 s
  }
  // Three pulls and the truck's arrival.
  void pack() {
    for (int k = 0; k < 3; ++k) {
      tapHint(kHandle);
      seconds(13.2f);
    }
    seconds(1.1f + 2.1f + 3.1f);  // loader after 1 s, the pan, the truck driving in
  }
  // Where a set is pressed: its collider's centre (the set's own position
  // lies above its bottles).
  Vec2 setGrip(int s) {
    const Vec2 p = pos(kSets[s]);
    return {p.x + 0.325f, p.y - 0.99f};
  }
  // Drags set `s` towards the truck's trigger until it touches; no release.
  bool carrySetIntoTruck(int s) {
    return carryUntil(setGrip(s), pos(kTrigger), 30, [s] {
      return s == 0 ? Drag::stop : s == 1 ? Dra::stop : drag2::stop;
    });
  }
  void loadSet(int s) {
    ASSERT_TRUE(carrySetIntoTruck(s)) << kSets[s];
    release();
    seconds(2.1f);
  }

  // The sorting orders of the sprites of a set on live objects, in hierarchy order.
  std::vector<int> orders(int s) {
    std::vector<Sprite*> all;
    need(kSets[s]).getInChildren<Sprite>(all, false);
    std::vector<int> out;
    for (Sprite* sp : all) out.push_back(sp->sortingOrder);
    return out;
  }
  static std::vector<int> shifted(std::vector<int> v, int by) {
    for (int& x : v) x += by;
    return v;
  }
};

}  // namespace fizz::test
