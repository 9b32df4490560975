// The fruit mini-game: the fruits' drags and jumps, the counter, and the
// pour handle with its pour.
#include "processing/Counter.h"
#include "processing/FruitDrag.h"
#include "processing/Rotate.h"
#include "processing/processing_support.h"

namespace fizz::test {
namespace {

// Plays the fruit mini-game from an opened apple copy: two fruits are dragged to the juicer, the
// handle is turned, and the juice pours before the view pans back. Two static counts carry the
// progress: CreateFlavor::count rises when a fruit touches the juicer, Counter::count when its
// jump has ended. FruitDrag::stop blocks the other fruit between those two moments, so the helpers
// wait out a jump before the next drag. The handle stays shut until both fruits have landed, which
// is why the handle tests begin with landBothFruits().
class ProcessingFruit : public ProcessingTest {
 protected:
  void SetUp() override {
    ProcessingTest::SetUp();
    openStation();
    chooseAndOpen("Apple");
    // The path can be read once the copy has been opened; the helpers below build their object
    // paths on it, so an empty one ends the set-up here.
    copy = copyPath();
    ASSERT_FALSE(copy.empty());
  }
  std::string fruit(int n) { return copy + "/Fruit " + std::to_string(n); }
  // Presses a fruit and drags it towards the juicer until it touches; the
  // pointer stays down.
  void dragOntoJuicer(int n) {
    // Compares with the count before the drag, because the count is not reset between fruits: the
    // second drag takes it from 1 to 2.
    const int before = CreateFlavor::count;
    carryUntil(pos(fruit(n)), {9.57f, 0.7f}, 15, [&] { return CreateFlavor::count != before; });
    ASSERT_EQ(CreateFlavor::count, before + 1) << "the fruit touched the juicer";
  }
  void landBothFruits() {
    dragOntoJuicer(1);
    release();
    // Without this wait the second fruit would still be blocked by the first one's jump and would
    // not follow the pointer.
    seconds(1.1f);
    dragOntoJuicer(2);
    release();
    seconds(1.1f);
    frames(1);
  }
  Rotate& rotate() { return *need(copy + "/Handle").get<Rotate>(); }
  std::string copy;
};

TEST_F(ProcessingFruit, DraggedFruitFollowsThePointerAndPointsAtTheJuicer) {
  const Vec2 at = pos(fruit(1));
  press(at);
  // The first fruit rests at order 10 and the second at 20, so when held they read 20 and 30.
  EXPECT_EQ(sprite(fruit(1)).sortingOrder, 20) << "raised by 10 at the press";
  moveTo({11.0f, 0.3f});
  EXPECT_NEAR(pos(fruit(1)).x, 11.0f, 1e-3);
  EXPECT_NEAR(pos(fruit(1)).y, 0.3f, 1e-3);
  expectHint({9.57f, 0.84f}, 130, {9.57f, 0.7f});
  EXPECT_EQ(under(hintTap())->path(), copy + "/Juicer");
}

TEST_F(ProcessingFruit, FruitReleasedShortGoesBackAndSoDoesTheHint) {
  const Vec2 start = pos(fruit(2));
  press(start);
  // dragTo lets go at its end, so no release follows; this drop falls short of the juicer.
  dragTo({11.2f, 0.4f}, 8);
  EXPECT_NEAR(pos(fruit(2)).x, start.x, 1e-5);
  EXPECT_NEAR(pos(fruit(2)).y, start.y, 1e-5);
  // 20 is the second fruit's resting order; while held it was 30.
  EXPECT_EQ(sprite(fruit(2)).sortingOrder, 20) << "lowered again";
  expectHint({12.65f, -0.61f}, 0, {12.65f, -0.49f});
  EXPECT_EQ(CreateFlavor::count, 0);
}

TEST_F(ProcessingFruit, FruitTouchingTheJuicerJumpsInAndIsCounted) {
  dragOntoJuicer(1);
  EXPECT_TRUE(FruitDrag::stop);
  EXPECT_EQ(CreateFlavor::count, 1);
  // The order drops at the touch, while the pointer is still down, and not at the release.
  EXPECT_EQ(sprite(fruit(1)).sortingOrder, 10) << "lowered at the touch";
  EXPECT_FALSE(colliderOn(copy + "/Juicer"));
  EXPECT_FALSE(colliderOn(fruit(1)));
  release();
  expectHint({12.65f, -0.61f}, 0, {12.65f, -0.49f}, "one fruit in: the hint goes back to the fruits");
  // The two waits bracket the end of the jump: at 0.85 s the fruit still exists and blocks, at
  // 1.05 s it is gone and has been counted.
  seconds(0.85f);
  ASSERT_NE(find(fruit(1)), nullptr);
  EXPECT_TRUE(FruitDrag::stop);
  seconds(0.2f);
  EXPECT_EQ(find(fruit(1)), nullptr);
  EXPECT_FALSE(FruitDrag::stop);
  EXPECT_EQ(Counter::count, 1);
  // The juicer's collider, shut at the touch, has to come back or the second fruit could never
  // touch it.
  EXPECT_TRUE(colliderOn(copy + "/Juicer"));
}

TEST_F(ProcessingFruit, OtherFruitIsBlockedDuringAJumpButItsPressStillRaisesIt) {
  dragOntoJuicer(1);
  release();
  const Vec2 start = pos(fruit(2));
  press(start);
  // The press raises the fruit from 20 to 30 even though the drag that follows is refused.
  EXPECT_EQ(sprite(fruit(2)).sortingOrder, 30);
  moveTo({11.0f, 0.5f});
  EXPECT_NEAR(pos(fruit(2)).x, start.x, 1e-5) << "blocked while the first fruit jumps";
  release();
  EXPECT_EQ(sprite(fruit(2)).sortingOrder, 30) << "a blocked release does not lower";
  seconds(1.1f);
  // The old start point still hits the fruit, because the blocked drag never moved it.
  press(start);
  moveTo({11.0f, 0.5f});
  EXPECT_NEAR(pos(fruit(2)).x, 11.0f, 1e-3) << "free again once the jump has ended";
}

TEST_F(ProcessingFruit, SecondFruitsEndOpensTheHandleWithACheer) {
  dragOntoJuicer(1);
  release();
  seconds(1.1f);
  dragOntoJuicer(2);
  release();
  EXPECT_FALSE(hintShown()) << "the release after the second touch hides the hint";
  EXPECT_FALSE(colliderOn(copy + "/Handle"));
  // Empties the recorded sounds, so the cheer looked for below must come from the second fruit's
  // landing.
  sounds();
  seconds(1.1f);
  // The second landing puts the count back to 0 rather than leaving it at 2, so 0 here does not
  // mean that nothing landed.
  EXPECT_EQ(Counter::count, 0);
  expectHint({8.15f, -1.73f}, -44.82f, {8.15f, -1.63f});
  expectUnderHint(copy + "/Handle");
  bool cheered = false;
  // A log entry reads as the clip followed by its action, so this looks for a clip starting with
  // "cheer" that was played once.
  for (auto& s : soundLog()) cheered |= s.rfind("cheer", 0) == 0 && s.find(" once") != std::string::npos;
  EXPECT_TRUE(cheered);
}

TEST_F(ProcessingFruit, PointerHeldPastTheSecondJumpLeavesTheHandleHint) {
  dragOntoJuicer(1);
  release();
  seconds(1.1f);
  dragOntoJuicer(2);
  // The hold outlasts the jump, so the fruit is destroyed with the pointer still down on it.
  seconds(1.3f);  // still held: the fruit jumps in and is gone
  expectHint({8.15f, -1.73f}, -44.82f, {8.15f, -1.63f});
  release();  // the fruit is gone, so its release never runs
  expectHint({8.15f, -1.73f}, -44.82f, {8.15f, -1.63f});
}

TEST_F(ProcessingFruit, TurningAnticlockwiseNeverPours) {
  landBothFruits();
  // 120 steps are twice what a pour needs, so a count that ignored direction would have poured.
  turnHandle(120, -6);
  release();
  EXPECT_EQ(rotate().counter, 0);
  EXPECT_FALSE(rotate().stoprotate);
  EXPECT_FALSE(need(copy + "/Juice").activeSelf());
  expectHint({8.15f, -1.73f}, -44.82f, {8.15f, -1.63f}, "a release re-points at the handle");
}

TEST_F(ProcessingFruit, FiftyNineStepsAReleaseAndOneMorePour) {
  landBothFruits();
  turnHandle(Rotate::kPourSteps - 1, 6);
  EXPECT_FALSE(hintShown()) << "turning hides the hint";
  release();
  // The count survives the release, so the turn may be spread over several grabs: 59 steps now and
  // one more later make 60.
  EXPECT_EQ(rotate().counter, 59);
  EXPECT_FALSE(rotate().stoprotate);
  expectHint({8.15f, -1.73f}, -44.82f, {8.15f, -1.63f});
  sounds();
  turnHandle(1, 6);
  EXPECT_EQ(rotate().counter, 60);
  EXPECT_TRUE(rotate().stoprotate);
  EXPECT_EQ(rotate().a, 1);
  EXPECT_TRUE(need(copy + "/Juice").activeSelf());
  const auto log = soundLog();
  EXPECT_TRUE(has(log, "pour play"));
  EXPECT_TRUE(has(log, "crank stop"));
  // Further turning and the release are ignored.
  const float z = need(copy + "/Handle").transform().eulerAngles().z;
  // The pointer is still down after turnHandle, so this move would turn the handle if the pour had
  // not locked it.
  moveTo({8.0f, -0.5f});
  EXPECT_FLOAT_EQ(need(copy + "/Handle").transform().eulerAngles().z, z);
  release();
  EXPECT_FALSE(hintShown());
}

TEST_F(ProcessingFruit, EachDragStepCountsAtMostOnceAndOnlyClockwise) {
  landBothFruits();
  struct Step {
    float degrees;
    int counted;
    const char* why;
  };
  // The counted values add up to 3, far below the 60 that start the pour, so the handle stays free
  // through the whole table.
  const Step steps[] = {
      {0.1f, 0, "below 0.2 degrees"},
      {0.25f, 1, "just above 0.2 degrees"},
      {30, 1, "a quick 30 degree step counts once"},
      {170, 1, "a half turn less a little"},
      {190, 0, "past a half turn the shortest way is anticlockwise"},
      {-30, 0, "anticlockwise"},
  };
  for (const Step& s : steps) {
    // The counter runs on through the loop, so each case is judged by the difference it makes.
    const int before = rotate().counter;
    turnHandle(1, s.degrees);
    release();
    EXPECT_EQ(rotate().counter - before, s.counted) << s.why;
  }
}

TEST_F(ProcessingFruit, PourFillsTheDrinkThenPansBackAndEndsTheCopy) {
  landBothFruits();
  turnHandle(Rotate::kPourSteps, 6);
  release();
  // This reference points into the copy, which is destroyed after the pan, so it must not be used
  // beyond the checks on the filled drink.
  SceneObject& drink = need(copy + "/Cup/Drink");
  // Juice still runs at 2.9 s and has stopped at 3.1 s, which places the end of the pour at about
  // 3 s.
  seconds(2.9f);
  EXPECT_TRUE(need(copy + "/Juice").activeSelf());
  sounds();
  seconds(0.2f);
  EXPECT_NEAR(drink.transform().localPosition().y, -1.02f, 1e-4);
  EXPECT_NEAR(drink.transform().localScale().x, 0.83942f, 1e-4);
  EXPECT_NEAR(drink.transform().localScale().y, 0.70036f, 1e-4);
  EXPECT_FALSE(need(copy + "/Juice").activeSelf());
  EXPECT_TRUE(has(soundLog(), "pour stop"));
  seconds(1.75f);
  EXPECT_NEAR(cameraX(), 9.58f, 1e-4) << "the pan waits 2 s";
  EXPECT_FALSE(Counter::fillColor);
  // Brings the total to 6.2 s after the turn, by which time the 2 s wait and the pan are over.
  seconds(1.35f);
  EXPECT_NEAR(cameraX(), 0, 1e-4);
  EXPECT_TRUE(Counter::fillColor);
  expectHint({4.31f, -0.32f}, 0, {4.31f, -0.25f});
  EXPECT_EQ(find(copy), nullptr);
  // The static pointer is cleared along with the copy, so nothing can reach the destroyed object
  // through it.
  EXPECT_EQ(CreateFlavor::dup, nullptr);
}

TEST_F(ProcessingFruit, FruitCountOfAVisitLeftHalfWayIsPutBackAtTheNext) {
  dragOntoJuicer(1);
  release();
  seconds(1.1f);
  ASSERT_EQ(Counter::count, 1);
  // Static members outlive the reload, so the count of 1 would carry over if the station's start
  // did not reset it.
  openStation();  // the station again, without a new process
  EXPECT_EQ(Counter::count, 0) << "put back when the station starts";
  chooseAndOpen("Apple");
  // The new visit opens a new copy, so the path kept from the first one must be replaced.
  copy = copyPath();
  dragOntoJuicer(1);
  release();
  seconds(1.2f);
  EXPECT_EQ(Counter::count, 1) << "one fruit of two";
  // With a leftover count of 1, this single fruit would have been taken for the second and opened
  // the handle early.
  EXPECT_FALSE(colliderOn(copy + "/Handle")) << "the handle waits for the second fruit";
  dragOntoJuicer(2);
  release();
  seconds(1.2f);
  EXPECT_EQ(Counter::count, 0);
  EXPECT_TRUE(colliderOn(copy + "/Handle"));
}

}  // namespace
}  // namespace fizz::test
