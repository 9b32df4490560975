// A visit left half-way: whatever step the player leaves "Packing" at (back
// key), the next visit plays through to the completion button. The three
// set drags' flags are cleared when the station starts (`Drag` never clears
// its own); the load and door counts carry over as the station's story has
// it, so the doors arm after fewer new loads.
#include "packing/Dra.h"
#include "packing/Drag.h"
#include "packing/MachineMiniGame.h"
#include "packing/drag2.h"
#include "packing/front.h"
#include "packing/leftovers.h"
#include "packing/packing_support.h"
#include "platform/collider.h"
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
    // Until the doors arm: the hint leaves the sets still to load for the doors.
    auto doorsPointed = [&] { return hintShown() && Indicator::last.start == packing::kOnDoors.start; };
    for (int s = 0; s < 3 && !doorsPointed(); ++s) {
      loadSet(s);
      frames(1);
    }
    ASSERT_TRUE(doorsPointed()) << "the doors armed";
    expectHint(packing::kOnDoors);
    for (int t = 0; t < 2 && !need("Next Button").activeSelf(); ++t) {
      tap(hintTap());
      frames(1);
    }
    ASSERT_TRUE(need("Next Button").activeSelf());
    tap(pos("Next Button"));
    EXPECT_TRUE(states::delivery1);
  }
};

TEST_F(PackingLeftover, AVisitLeftAfterLoadingASetStillEndsAndCountsOnFromItsLoads) {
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
  EXPECT_EQ(Drag::counter, 1) << "the count carries over";
  EXPECT_TRUE(MachineMiniGame::screwTightened) << "the repair gate stays";
  repair();
  pack();
  loadSet(0);  // the set loaded before can be dragged again
  loadSet(1);
  frames(1);
  expectHint(packing::kOnDoors, "two new loads after one carried over");
  tap(hintTap());
  tap(hintTap());
  frames(1);
  ASSERT_TRUE(need("Next Button").activeSelf());
  tap(pos("Next Button"));
  EXPECT_EQ(orders(0).size(), 0u) << "hidden";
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
