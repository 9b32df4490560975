// The water tank's fill through the tank wheel and its drain through the
// pipe wheel, both counted in frames.
#include "engine/animation.h"
#include "processing/WaterPipeWheelClick.h"
#include "processing/WaterWheelClick.h"
#include "processing/processing_support.h"

namespace fizz::test {
namespace {

// Presses the two wheels of the water tank and counts frames until the static flag of each turns
// false. Fill and drain are linked through static counters and the level sprite's height: the fill
// leaves the pipe wheel's `i` at 1.3, and the drain lowers the level and leaves the tank wheel's
// `i` at 0. Water runs out only after a finished fill, so the drain tests wait that out before the
// pipe press that counts.
class ProcessingWater : public ProcessingTest {
 protected:
  void SetUp() override {
    ProcessingTest::SetUp();
    openStation();
    // The flavour pour's end opens the tank wheel.
    need("Water/Water Tank Wheel").get<Collider>()->setEnabled(true);
  }
  float level() { return sprite("Water/Water Tank/Level").size.y; }
  bool animating(const std::string& path) { return need(path).get<AnimationPlayer>()->enabled(); }
  // Frames from a press until `running` turns false, the press's and the
  // release's frames included.
  template <class F>
  int framesWhile(F running) {
    int n = 2;
    // A flag that never drops ends the loop at 400, which fails the exact counts the tests expect.
    while (running() && n < 400) {
      frames(1);
      ++n;
    }
    return n;
  }
  static constexpr const char* kTankWheel = "Water/Water Tank Wheel";
  static constexpr const char* kPipeWheel = "Water/Water Pipe/Wheel";
  static constexpr const char* kStream = "Water/Water Pipe/MilkP";
};

TEST_F(ProcessingWater, TankFillsInOneHundredThirtyOneFrames) {
  sounds();
  press(pos(kTankWheel));
  EXPECT_FALSE(colliderOn(kTankWheel));
  EXPECT_TRUE(colliderOn(kPipeWheel)) << "the pipe wheel opens at the press";
  EXPECT_TRUE(animating(kTankWheel));
  EXPECT_TRUE(has(soundLog(), "water_flow play"));
  release();
  const int fill = framesWhile([] { return WaterWheelClick::waterWheelClick; });
  // 131 frames grow the level; the next one ends the fill.
  EXPECT_EQ(fill, 132);
  // Growth of 0.01 a frame over 131 frames gives 1.31.
  EXPECT_NEAR(level(), 1.31f, 1e-4);
  EXPECT_FLOAT_EQ(sprite("Water/Water Tank/Level").size.x, 0.15f);
  EXPECT_FLOAT_EQ(WaterPipeWheelClick::i, 1.3f);
  EXPECT_FALSE(animating(kTankWheel));
  EXPECT_TRUE(has(soundLog(), "water_flow stop"));
  expectHint({0.95f, 0.34f}, 0, {0.95f, 0.4f});
  expectUnderHint(kPipeWheel);
}

TEST_F(ProcessingWater, HintStaysHiddenWhileTheTankFills) {
  tap(pos(kTankWheel));
  for (int i = 0; i < 100; ++i) {
    // Asking for the hint anew on each frame shows that the fill keeps hiding it, not just once at
    // the press; 100 frames stay inside the fill's 131.
    Indicator::pointTheHint({0, 0}, 0, {0, 0});
    frames(1);
    ASSERT_FALSE(hintShown()) << "frame " << i;
  }
}

TEST_F(ProcessingWater, TankDrainsThroughThePipeInOneHundredThirtyOneFrames) {
  tap(pos(kTankWheel));
  // With the two frames of the tap this is 137, past the 132 at which the fill has ended.
  frames(135);
  sounds();
  press(pos(kPipeWheel));
  EXPECT_TRUE(colliderOn("Sugar"));
  EXPECT_TRUE(WaterPipeWheelClick::flowWater);
  EXPECT_TRUE(need(kStream).activeSelf());
  EXPECT_TRUE(animating(kPipeWheel));
  const auto log = soundLog();
  EXPECT_TRUE(has(log, "water_flow play"));
  EXPECT_TRUE(has(log, "praise play"));
  release();
  const int drain = framesWhile([] { return WaterPipeWheelClick::flowWater; });
  EXPECT_EQ(drain, 132);
  EXPECT_NEAR(level(), -0.01f, 1e-4);
  EXPECT_EQ(WaterWheelClick::i, 0);
  EXPECT_FALSE(need(kStream).activeSelf());
  EXPECT_FALSE(colliderOn(kPipeWheel));
  EXPECT_FALSE(animating(kPipeWheel));
  EXPECT_TRUE(has(soundLog(), "water_flow stop"));
  expectHint({-3.81f, -0.31f}, 0, {-3.81f, -0.25f});
  expectUnderHint("Sugar");
}

TEST_F(ProcessingWater, PipePressDuringTheFillOpensTheSugarButRunsNoWater) {
  tap(pos(kTankWheel));
  frames(40);
  tap(pos(kPipeWheel));
  EXPECT_TRUE(colliderOn("Sugar"));
  EXPECT_FALSE(WaterPipeWheelClick::flowWater);
  EXPECT_FALSE(need(kStream).activeSelf());
  // 2 + 40 + 2 + 95 makes 139 frames since the first press, so the fill is over.
  frames(95);
  ASSERT_FALSE(WaterWheelClick::waterWheelClick);
  tap(pos(kPipeWheel));
  EXPECT_TRUE(WaterPipeWheelClick::flowWater) << "a press once the tank is full runs the water";
}

TEST_F(ProcessingWater, PipePressWhileTheWaterRunsOnlyOpensTheSugar) {
  tap(pos(kTankWheel));
  frames(135);
  tap(pos(kPipeWheel));
  frames(20);
  // The first pipe press already opened the sugar, so it is closed by hand to show that the second
  // press opens it again.
  need("Sugar").get<Collider>()->setEnabled(false);
  const float before = WaterPipeWheelClick::i;
  sounds();
  tap(pos(kPipeWheel));
  EXPECT_TRUE(colliderOn("Sugar"));
  EXPECT_TRUE(WaterPipeWheelClick::flowWater);
  // The tap's two frames take 0.01 each; a restarted drain would be back near 1.3.
  EXPECT_NEAR(WaterPipeWheelClick::i, before - 0.02f, 1e-4) << "the drain goes on, one step a frame";
  EXPECT_FALSE(has(soundLog(), "water_flow play"));
}

}  // namespace
}  // namespace fizz::test
