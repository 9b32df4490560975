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
