// A visit left half-way: whatever step the player leaves "Packing" at (back
// key), the next visit plays through to the completion button. The three
// set drags' flags, the load count and the door count are cleared when the
// station starts: the doors arm only with all three sets in the truck and
// the station ends only with both doors shut, whatever an earlier visit did.
#include "packing/Dra.h"
#include "packing/Drag.h"
#include "packing/MachineMiniGame.h"
#include "packing/drag2.h"
#include "packing/front.h"
#include "packing/leftovers.h"
#include "packing/packing_support.h"
#include "engine/collider.h"
#include "shell/states.h"

namespace fizz::test {
namespace {

class PackingLeftover : public PackingTest {
 protected:
  // Back key: straight to the level selection, which hides the kept rack.
  void leave() {
    e().input().backKey();
    frames(2);
    ASSERT_EQ(e().sceneName(), "LevelSelection");
  }
  // A whole visit from the machine to the completion button, whatever the
  // counts an earlier visit left.
  void playToEnd() {
    repair();
    pack();
    auto doorsPointed = [&] { return hintShown() && Indicator::last.start == packing::kOnDoors.start; };
    for (int s = 0; s < 3; ++s) {
      EXPECT_FALSE(colliderOn(std::string(kCar) + "/Front Door")) << "armed with " << s << " sets loaded";
      loadSet(s);
      frames(1);
    }
    ASSERT_TRUE(doorsPointed()) << "the doors armed";
    expectHint(packing::kOnDoors);
    tap(hintTap());
    frames(1);
    EXPECT_FALSE(need("Next Button").activeSelf()) << "ended with one door open";
    tap(hintTap());
    frames(1);
    ASSERT_TRUE(need("Next Button").activeSelf());
    tap(pos("Next Button"));
    EXPECT_TRUE(states::delivery1);
  }
};

TEST_F(PackingLeftover, AVisitLeftAfterLoadingASetNeedsAllThreeSetsAgain) {
  openStation();
  repair();
  pack();
  const std::vector<int> own = orders(0);
  loadSet(0);
  ASSERT_TRUE(Drag::stop);
  ASSERT_EQ(Drag::counter, 1);
  leave();
  openStation();
  EXPECT_FALSE(Drag::stop || Dra::stop || drag2::stop) << "cleared when the station starts";
  EXPECT_EQ(Drag::counter, 0) << "the loads of the visit left count for nothing";
  EXPECT_TRUE(MachineMiniGame::screwTightened) << "the repair gate stays";
  playToEnd();
  need(kSets[0]).setActive(true);
  EXPECT_EQ(orders(0), own) << "the first set's own orders, though loaded twice";
}

// Sets still waiting for the truck when the visit was left keep their
// colliders on; the next visit's layout shuts them until its own truck is in.
TEST_F(PackingLeftover, SetsLeftWaitingForTheTruckAreShutUntilTheTruckIsInAgain) {
  openStation();
  repair();
  pack();
  loadSet(0);
  leave();
  openStation();
  for (int s = 0; s < 3; ++s) EXPECT_FALSE(colliderOn(kSets[s])) << kSets[s] << " at the layout";
  repair();
  pack();
  EXPECT_EQ(Drag::counter, 0) << "nothing loaded by the cycles";
  EXPECT_FALSE(Drag::stop || Dra::stop || drag2::stop);
  for (int s = 0; s < 3; ++s) EXPECT_TRUE(colliderOn(kSets[s])) << kSets[s] << " once the truck is in";
}

// A replay of the finished station hides the crates and shows the sets
// again; left half-way, the level selection puts the finished rack back, so
// the shop gets its three crates whatever step the replay reached.
TEST_F(PackingLeftover, AReplayLeftHalfWayPutsTheFinishedCratesBack) {
  openStation();
  playToEnd();
  frames(1);
  auto look = [&] {
    std::vector<std::string> out;
    for (int s = 0; s < 3; ++s) {
      SceneObject& set = need(kSets[s]);
      out.push_back(std::string(kSets[s]) + (set.activeSelf() ? " shown" : " hidden") +
                    (need(kBoxes[s]).activeSelf() ? " crated" : " uncrated"));
      std::vector<Sprite*> sprites;
      set.getInChildren<Sprite>(sprites, true);  // the level selection hides the rack
      for (Sprite* sp : sprites) out.back() += " " + std::to_string(sp->sortingOrder);
    }
    return out;
  };
  const std::vector<std::string> finished = look();
  for (const char* box : kBoxes) ASSERT_TRUE(need(box).activeSelf()) << box;
  for (bool loading : {false, true}) {
    SCOPED_TRACE(loading ? "left while loading the truck" : "left after the repair");
    openStation();
    EXPECT_FALSE(need(kBoxes[0]).activeSelf()) << "the replay's layout hides the crates";
    repair();
    if (loading) {
      pack();
      loadSet(0);
    }
    leave();
    EXPECT_EQ(look(), finished);
  }
}

// Leaving at each step of the station, then a whole visit.
class PackingLeaveAnywhere;
struct LeavePoint {
  const char* name;
  void (PackingLeaveAnywhere::*reach)();
};
void PrintTo(const LeavePoint& p, std::ostream* os) { *os << p.name; }

class PackingLeaveAnywhere : public PackingLeftover, public ::testing::WithParamInterface<LeavePoint> {
 public:
  void openPanel() {
    tapHint("Packing Machine");
    seconds(1.1f);
  }
  void midTightening() {
    openPanel();
    ASSERT_TRUE(dragScrewdriverOnto({kScrew1}));
    release();
    seconds(2);
  }
  void afterFirstScrew() {
    openPanel();
    tightenScrew(1);
  }
  void midCycle() {
    repair();
    tapHint(kHandle);
    seconds(7);  // carrying the set
  }
  void midSlide() {
    repair();
    pack();
    ASSERT_TRUE(carrySetIntoTruck(2));
    release();
    seconds(1);
  }
  void oneDoorShut() {
    repair();
    pack();
    for (int s : {0, 1, 2}) loadSet(s);
    frames(1);
    tap(hintTap());
    ASSERT_EQ(front::a, 1);
  }
};

TEST_P(PackingLeaveAnywhere, NextVisitPlaysThroughToTheEnd) {
  openStation();
  (this->*GetParam().reach)();
  leave();
  seconds(3);  // what the left visit had running goes on meanwhile where it can
  openStation();
  expectHint(packing::kOnMachine);
  EXPECT_TRUE(DragScrew::stop);
  playToEnd();
}

INSTANTIATE_TEST_SUITE_P(Packing, PackingLeaveAnywhere,
                         ::testing::Values(LeavePoint{"PanelOpen", &PackingLeaveAnywhere::openPanel},
                                           LeavePoint{"MidTightening", &PackingLeaveAnywhere::midTightening},
                                           LeavePoint{"AfterFirstScrew", &PackingLeaveAnywhere::afterFirstScrew},
                                           LeavePoint{"MidCycle", &PackingLeaveAnywhere::midCycle},
                                           LeavePoint{"MidSlide", &PackingLeaveAnywhere::midSlide},
                                           LeavePoint{"OneDoorShut", &PackingLeaveAnywhere::oneDoorShut}),
                         [](const auto& point) { return std::string(point.param.name); });

}  // namespace
}  // namespace fizz::test
