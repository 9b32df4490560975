// The machine's repair: the panel, the screwdriver, both screws in either
// order and the closing that opens the packing handle.
#include <cmath>

#include "packing/MachineMiniGame.h"
#include "packing/Screw1.h"
#include "packing/packing_support.h"
#include "engine/collider.h"

namespace fizz::test {
namespace {

// The station is opened with the machine still broken, and each test plays the repair as far as it
// needs. A tap slides the panel in, the screwdriver is dragged until a screw takes it, and a timed
// sequence then turns the screw, sets its flag and gives the screwdriver back. DragScrew::stop is
// true while the screwdriver can be dragged and false while a screw has it. Once both screws are
// tight the fans start, the panel leaves and the handle opens. Waits are chosen just before or
// just after a step, so changed durations in the station need changed waits here.
class PackingRepair : public PackingTest {
 protected:
  void SetUp() override {
    PackingTest::SetUp();
    openStation();
  }
  void openPanel() {
    tapHint("Packing Machine");
    // The slide takes about 1 s, and the screwdriver's hint can be used only once it is over.
    seconds(1.1f);
  }
  bool fansOn() {
    for (int f = 1; f <= 6; ++f)
      if (!need("Packing Machine/Fan " + std::to_string(f)).get<AnimationPlayer>()->enabled()) return false;
    return true;
  }
  // Not the opposite of fansOn(): with three of the six running, fansOn() is false and this is
  // true. Checks that nothing has started yet need this one.
  bool anyFanOn() {
    for (int f = 1; f <= 6; ++f)
      if (need("Packing Machine/Fan " + std::to_string(f)).get<AnimationPlayer>()->enabled()) return true;
    return false;
  }
  Vec2 screwdriver() { return pos(kScrewdriver); }
};

TEST_F(PackingRepair, MachinePressOpensThePanelAndKeepsTheHandleShut) {
  expectHint(packing::kOnMachine);
  expectUnderHint("Packing Machine");
  EXPECT_FALSE(need("MiniGame").activeSelf());
  tapHint("Packing Machine");
  // True from this tap on, before any screw has been turned, and still true after the whole
  // repair, so it does not tell whether the screws are tight.
  EXPECT_TRUE(MachineMiniGame::screwTightened);
  expectCollider("Packing Machine", false, "pressed once");
  expectCollider(kHandle, false, "until the repair is done");
  EXPECT_TRUE(need("MiniGame").activeSelf());
  seconds(1.05f);
  EXPECT_NEAR(pos("MiniGame").y, -0.38f, 1e-4);
  expectHint(packing::kOnScrewdriver);
  expectUnderHint(kScrewdriver);
  // Hung under a parent at the world origin, its local place is its world place.
  EXPECT_NEAR(need("MiniGame/Tools").transform().position().x, 0, 1e-5);
  EXPECT_NEAR(need("MiniGame/Tools").transform().position().y, 0, 1e-5);
}

TEST_F(PackingRepair, ScrewdriverLetGoOffTheScrewsGoesBackToItsPlace) {
  openPanel();
  // Read after the panel has come to rest, because the screwdriver moves with it.
  const Vec2 home = screwdriver();
  const Vec2 at = hintTap();
  press(at);
  expectHint(packing::kScrewPath, "the way to the screws while held");
  dragWithoutRelease(at, {3.6f, 2.0f}, 10);  // up and away from both screws
  // The screwdriver's own position jumps to the pointer, unlike the bottle sets, which keep the
  // offset at which they were grabbed.
  EXPECT_NEAR(screwdriver().x, 3.6f, 1e-3) << "its grip under the finger";
  release();
  EXPECT_NEAR(screwdriver().x, home.x, 1e-4);
  EXPECT_NEAR(screwdriver().y, home.y, 1e-4);
  expectHint(packing::kOnScrewdriver);
  EXPECT_TRUE(DragScrew::stop);
}

TEST_F(PackingRepair, APressDuringThePanelsSlideDoesNotMoveTheRestPlace) {
  tapHint("Packing Machine");
  seconds(0.4f);  // the panel is still sliding in
  const Vec2 onTheWay = screwdriver();
  press(onTheWay);
  release();
  // 0.4 s + 0.8 s = 1.2 s, past the end of the slide, so this second reading is the true rest
  // place.
  seconds(0.8f);
  const Vec2 home = screwdriver();
  // Guards the test itself: if the two places were equal, the return checked below would prove
  // nothing.
  EXPECT_GT(std::abs(home.x - onTheWay.x) + std::abs(home.y - onTheWay.y), 0.05f) << "the panel moved on";
  const Vec2 at = hintTap();
  press(at);
  dragWithoutRelease(at, {3.6f, 2.0f}, 10);
  release();
  EXPECT_NEAR(screwdriver().x, home.x, 1e-4) << "back at the rest place the scene gives it";
  EXPECT_NEAR(screwdriver().y, home.y, 1e-4);
  expectUnderHint(kScrewdriver);
}

// Counted from the touch, the readings fall at 1.05 s (on the screw), 2.15 s (turning), 5.15 s
// (flag set, sound stopped) and 7.25 s (back at rest).
TEST_F(PackingRepair, FirstScrewTakesTheScrewdriverTurnsItForThreeSecondsAndHandsItBack) {
  openPanel();
  sounds();
  ASSERT_TRUE(dragScrewdriverOnto({kScrew1}));
  EXPECT_FALSE(hintShown());
  expectCollider("MiniGame/Screw 1", false, "a screw is tightened once");
  release();  // nothing: the screw has it
  seconds(1.05f);
  EXPECT_NEAR(screwdriver().x, 1.39f, 1e-3);
  EXPECT_NEAR(screwdriver().y, 0.82f, 1e-3);
  seconds(1.1f);  // tilted onto the screw, turning
  EXPECT_TRUE(has(soundLog(), "screwing play"));
  EXPECT_TRUE(need("MiniGame/Screw 1").get<AnimationPlayer>()->enabled());
  EXPECT_TRUE(need("MiniGame/Screw 1/Head").get<AnimationPlayer>()->enabled());
  EXPECT_FALSE(Screw1::screw1);
  seconds(3.0f);
  EXPECT_TRUE(Screw1::screw1) << "tight from the end of the turn";
  EXPECT_TRUE(has(soundLog(), "screwing stop"));
  EXPECT_FALSE(need("MiniGame/Screw 1/Head").get<AnimationPlayer>()->enabled());
  // The screw is tight, but the drag gate stays closed through the tilt back and the return, and
  // opens only at the end of the sequence.
  EXPECT_FALSE(DragScrew::stop);
  seconds(2.1f);
  EXPECT_NEAR(screwdriver().x, 2.25f, 1e-3) << "at its rest place";
  EXPECT_NEAR(screwdriver().y, 1.09f, 1e-3);
  EXPECT_NEAR(need(kScrewdriver).transform().localEulerAngles().z, 29.476f, 1e-3);
  expectHint(packing::kOnScrewdriver);
  expectUnderHint(kScrewdriver);
  EXPECT_TRUE(DragScrew::stop);
  EXPECT_FALSE(anyFanOn()) << "one screw is not the repair";
}

TEST_F(PackingRepair, PressingTheScrewdriverDuringATighteningMovesNothing) {
  openPanel();
  ASSERT_TRUE(dragScrewdriverOnto({kScrew1}));
  release();
  // The turn runs from about 2 s to 5 s after the touch, so the press below lands in the middle of
  // it.
  seconds(2.5f);  // turning on the screw
  const Vec2 at = screwdriver();
  press(at + Vec2{0.1f, -0.5f});  // on its shaft
  expectHint(packing::kScrewPath, "the hint jumps to the drag path");
  dragWithoutRelease(at + Vec2{0.1f, -0.5f}, {-2, 1}, 5);
  EXPECT_NEAR(screwdriver().x, at.x, 1e-4) << "it stays on the screw";
  EXPECT_NEAR(screwdriver().y, at.y, 1e-4);
  release();
  EXPECT_NEAR(screwdriver().x, at.x, 1e-4) << "the release does nothing";
  expectHint(packing::kScrewPath);
  // 2.5 s + 5 s = 7.5 s, just past the full sequence of about 7.2 s.
  seconds(5);
  EXPECT_TRUE(Screw1::screw1);
  EXPECT_NEAR(screwdriver().x, 2.25f, 1e-3) << "the sequence went on to its end";
}

// Either order: the fans start as the second sequence sets its flag (step
// 4), the panel slides 2 s later, the handle opens 3 s after that.
class PackingRepairOrder : public PackingRepair, public ::testing::WithParamInterface<bool> {};

// Counted from the last touch, the checks fall at 4.8 s and 5.15 s around the fans' start, 6.95 s
// and 7.35 s around the panel leaving, and 9.75 s and 10.35 s around the handle opening. Each pair
// encloses one step, at about 5, 7 and 10 s.
TEST_P(PackingRepairOrder, RepairClosesFiveSecondsAfterTheFansStart) {
  const bool firstScrewFirst = GetParam();
  openPanel();
  // Runs the whole first sequence, so the screwdriver is free again and its hint is back for the
  // second drag.
  tightenScrew(firstScrewFirst ? 1 : 2);
  EXPECT_FALSE(anyFanOn());
  if (!firstScrewFirst) expectCollider("MiniGame/Screw 1", true, "the first screw stays tightenable");
  // The last screw: its flag, and the fans, come 5 s after the touch.
  ASSERT_TRUE(dragScrewdriverOnto(firstScrewFirst ? kWayToScrew2 : std::vector<Vec2>{kScrew1}));
  release();
  seconds(4.8f);
  EXPECT_FALSE(anyFanOn());
  seconds(0.35f);
  ASSERT_TRUE(fansOn()) << "at step 4 of the last sequence";
  EXPECT_FALSE(hintShown());
  seconds(1.8f);
  EXPECT_NEAR(pos("MiniGame").y, -0.38f, 1e-4) << "the panel waits 2 s";
  seconds(0.4f);
  EXPECT_LT(pos("MiniGame").y, -0.5f) << "then slides away";
  expectCollider(kHandle, false);
  seconds(2.4f);
  expectCollider(kHandle, false, "not before the slide ends");
  seconds(0.6f);
  ASSERT_EQ(find("MiniGame"), nullptr) << "the panel is removed";
  expectCollider(kHandle, true);
  expectHint(packing::kOnHandle);
  expectUnderHint(kHandle);
  // Left set, it would make a later visit count this screw as tight before it was touched.
  EXPECT_FALSE(Screw1::screw1) << "both screw flags clear for a later visit";
  EXPECT_TRUE(MachineMiniGame::screwTightened);
}

// The parameter is true when screw 1 goes first, and the lambda turns it into a readable test
// name.
INSTANTIATE_TEST_SUITE_P(EitherOrder, PackingRepairOrder, ::testing::Values(true, false),
                         [](const auto& order) { return order.param ? "FirstScrewFirst" : "SecondScrewFirst"; });

}  // namespace
}  // namespace fizz::test
