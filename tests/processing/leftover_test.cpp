// A visit left half-way: class-level progress, the mini-game counts and the
// colour bar's fill flags are cleared when the station starts, so nothing
// an earlier visit did blocks or shortens the next.
#include "processing/ColaItemsDrag.h"
#include "processing/Counter.h"
#include "processing/CounterForCola.h"
#include "processing/FruitDrag.h"
#include "processing/WaterPipeWheelClick.h"
#include "processing/WaterWheelClick.h"
#include "processing/processing_support.h"

namespace fizz::test {
namespace {

class ProcessingLeftover : public ProcessingTest {
 protected:
  void openWater() { need("Water/Water Tank Wheel").get<Collider>()->setEnabled(true); }
  float level() { return sprite("Water/Water Tank/Level").size.y; }
};

TEST_F(ProcessingLeftover, FruitsCanBeDraggedAfterAVisitLeftDuringAJump) {
  openStation();
  chooseAndOpen("Orange");
  ASSERT_TRUE(carryUntil(pos(copyPath() + "/Fruit 1"), {9.57f, 0.7f}, 20, [] { return FruitDrag::stop; }));
  release();
  openStation();  // left during the jump: its end never runs
  chooseAndOpen("Orange");
  const std::string fruit = copyPath() + "/Fruit 2";
  press(pos(fruit));
  moveTo({11.0f, 0.4f});
  EXPECT_NEAR(pos(fruit).x, 11.0f, 1e-3) << "the fruit follows the pointer";
}

TEST_F(ProcessingLeftover, IngredientsCanBeDraggedAfterAVisitLeftDuringASlide) {
  openStation();
  chooseAndOpen("vanilla");
  ASSERT_TRUE(
      carryUntil(pos(copyPath() + "/Ingredients/Citrus"), {9.66f, 0.11f}, 20, [] { return ColaItemsDrag::stop; }));
  release();
  openStation();
  chooseAndOpen("vanilla");
  const std::string nut = copyPath() + "/Ingredients/Kola Nut";
  press(pos(nut));
  moveTo({11.5f, 0.4f});
  EXPECT_NEAR(pos(nut).x, 11.5f, 1e-3);
}

TEST_F(ProcessingLeftover, FullTankOfAnEarlierVisitDoesNotStopTheNextFromDraining) {
  openStation();
  openWater();
  tap(pos("Water/Water Tank Wheel"));
  frames(135);  // full; the station is left before the pipe wheel
  ASSERT_GT(WaterWheelClick::i, 1.3f);
  openStation();
  EXPECT_EQ(level(), 0);
  openWater();
  tap(pos("Water/Water Tank Wheel"));
  frames(135);
  EXPECT_NEAR(level(), 1.31f, 1e-4) << "filled from empty again";
  tap(pos("Water/Water Pipe/Wheel"));
  EXPECT_TRUE(WaterPipeWheelClick::flowWater) << "the pipe wheel drains it";
  frames(135);
  EXPECT_NEAR(level(), -0.01f, 1e-4);
  expectHint({-3.81f, -0.31f}, 0, {-3.81f, -0.25f});
}

TEST_F(ProcessingLeftover, FillLeftRunningDoesNotResumeInTheNextVisit) {
  openStation();
  openWater();
  tap(pos("Water/Water Tank Wheel"));
  frames(40);
  ASSERT_TRUE(WaterWheelClick::waterWheelClick);
  openStation();
  frames(200);
  EXPECT_EQ(level(), 0) << "nothing fills before the wheel is turned";
  expectHint({3.45f, -0.98f}, 130, {3.45f, -1.381f}, "the first hint is not taken away");
  openWater();
  tap(pos("Water/Water Tank Wheel"));
  int fill = 2;
  while (WaterWheelClick::waterWheelClick && fill < 400) {
    frames(1);
    ++fill;
  }
  EXPECT_EQ(fill, 132) << "a whole fill from empty";
}

TEST_F(ProcessingLeftover, TheMiniGameCountsAndTheFillFlagsArePutBack) {
  Counter::count = 1;
  Counter::fillColor = true;
  CounterForCola::count = 3;
  CounterForCola::fillColor = true;
  openStation();
  EXPECT_EQ(Counter::count, 0);
  EXPECT_FALSE(Counter::fillColor);
  EXPECT_EQ(CounterForCola::count, 0);
  EXPECT_FALSE(CounterForCola::fillColor);
}

// Leaving at every step of a play and coming back: the next visit plays the
// whole station to its completion button. Each case is one flavour path and
// the step after which the station is left.
struct LeaveAt {
  const char* choice;
  int step;  // steps played before leaving (0: left at once)
};

class ProcessingLeaveAndReturn : public ProcessingTest, public ::testing::WithParamInterface<LeaveAt> {};

TEST_P(ProcessingLeaveAndReturn, NextVisitPlaysToTheEnd) {
  const LeaveAt at = GetParam();
  openStation();
  const auto steps = stationSteps(at.choice);
  ASSERT_LE(at.step, static_cast<int>(steps.size()));
  play({steps.begin(), steps.begin() + at.step});
  ASSERT_FALSE(HasFatalFailure());
  const std::string leftAt = at.step == 0 ? "opened" : steps[at.step - 1].name;
  SCOPED_TRACE("left after: " + leftAt);

  openStation();  // coming back loads the station afresh; class-level state stays
  play(stationSteps(at.choice));
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_TRUE(need("Next Button").activeInHierarchy()) << "the completion button shows";
}

std::vector<LeaveAt> everyStep() {
  // Steps: 4 choosing, 8 of the fruit game or 12 of the cola game, 16 after it.
  std::vector<LeaveAt> cases;
  for (int k = 0; k <= 28; ++k) cases.push_back({"Apple", k});
  for (int k = 5; k <= 16; ++k) cases.push_back({"vanilla", k});  // the cola game's own steps
  return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryStep, ProcessingLeaveAndReturn, ::testing::ValuesIn(everyStep()),
                         [](const auto& c) { return std::string(c.param.choice) + "_" + std::to_string(c.param.step); });

}  // namespace
}  // namespace fizz::test
