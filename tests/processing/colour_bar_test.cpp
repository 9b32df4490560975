// The flavour container: its colour bar's fill, its sideways drag onto the
// mixing tank and the pour that empties the bar.
#include "processing/AppleSelected.h"
#include "processing/Counter.h"
#include "processing/CounterForCola.h"
#include "processing/FlavorColorFill.h"
#include "processing/FlavorDrag.h"
#include "processing/GrapesSelect.h"
#include "processing/OrangeSelect.h"
#include "processing/VanillaSelect.h"
#include "processing/flavor_choice.h"
#include "processing/processing_support.h"

namespace fizz::test {
namespace {

// Follows the flavour bar from filling to pouring. A finished mini-game raises Counter::fillColor
// or CounterForCola::fillColor; the bar then grows frame by frame in the colour of the flavour
// flag. The container is dragged sideways to the mixing tank, where a touch locks it and starts a
// lift, a move and the emptying, after which the water wheel opens. Tests raise the flags by hand
// instead of playing a game, and count frames because the bar changes by a fixed step per frame.
class ProcessingColourBar : public ProcessingTest {
 protected:
  // Looked up on each call, so it stays valid when a test opens the station again and the scene's
  // objects are replaced.
  Sprite& bar() { return sprite("Flavor/Fill"); }
  // The container opened by the mini-game button, without playing a game.
  void openContainer() {
    // In play a choice has landed on the container and the others are gone;
    // here none was made, so none rides along with the container.
    need("Flavor/Add Flavor").setActive(false);
    // The container's collider is off until the mini-game button opens it, so without this line
    // the drag would have nothing to press.
    need("Flavor").get<Collider>()->setEnabled(true);
    // The same hint a finished mini-game leaves on the container. Tests start their drag with
    // hintTap, so it has to be in place.
    Indicator::pointTheHint({4.31f, -0.32f}, 0, {4.31f, -0.25f});
  }
  // stop, decreaseFill and i are read from the container's own component, and this i is separate
  // from the static FlavorColorFill::i.
  FlavorDrag& drag() { return *need("Flavor").get<FlavorDrag>(); }
};

TEST_F(ProcessingColourBar, StaysEmptyWhileNoMiniGameHasEnded) {
  openStation();
  setFlavourFlags(Flavour::Apple);
  // Well over the 41 frames a full fill needs, so a fill started by the flavour flag alone would
  // show.
  frames(60);
  EXPECT_EQ(bar().size.y, 0);
  EXPECT_EQ(FlavorColorFill::i, 0);
}

TEST_F(ProcessingColourBar, FillsInFortyOneFramesInTheFlavoursColour) {
  struct Case {
    Flavour flavour;
    Color color;
  };
  const Case cases[] = {
      {Flavour::Apple, {1, 0, 0, 1}},
      {Flavour::Orange, {1.0f, 159 / 255.0f, 28 / 255.0f, 1}},  // the scene's orangeColor
      {Flavour::Grapes, {0, 1, 0, 1}},
      {Flavour::Vanilla, {0, 0, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.flavour));
    openStation();
    setFlavourFlags(c.flavour);
    // The static still holds the full value from the previous case; each case has to count its
    // frames from zero.
    FlavorColorFill::i = 0;
    Counter::fillColor = true;
    // Each frame adds 0.03: 40 frames give 1.20, still under the 1.22 limit, and the 41st gives
    // 1.23. The limit is tested before growing, so the flag drops one frame later, in the 42nd.
    frames(40);
    EXPECT_NEAR(bar().size.y, 1.20f, 1e-4);
    EXPECT_TRUE(Counter::fillColor);
    frames(1);
    EXPECT_NEAR(bar().size.y, 1.23f, 1e-4) << "the 41st frame passes 1.22";
    EXPECT_FLOAT_EQ(bar().size.x, 0.09f);
    EXPECT_NEAR(bar().color.r, c.color.r, 1e-3);
    EXPECT_NEAR(bar().color.g, c.color.g, 1e-3);
    EXPECT_NEAR(bar().color.b, c.color.b, 1e-3);
    frames(1);
    EXPECT_FALSE(Counter::fillColor) << "the next frame stops the fill";
    EXPECT_NEAR(bar().size.y, 1.23f, 1e-4);
  }
}

TEST_F(ProcessingColourBar, ColaFlagStaysSetAndKeepsClearingTheFruitFlag) {
  openStation();
  setFlavourFlags(Flavour::Vanilla);
  CounterForCola::fillColor = true;
  // Four frames more than a full fill, yet the bar rests at 1.23 and the cola flag is still up.
  frames(45);
  EXPECT_NEAR(bar().size.y, 1.23f, 1e-4);
  // With the bar already full, the fruit flag is cleared in the next frame, while the cola flag
  // keeps its value.
  Counter::fillColor = true;
  frames(1);
  EXPECT_FALSE(Counter::fillColor);
  EXPECT_TRUE(CounterForCola::fillColor);
  frames(30);
  EXPECT_NEAR(bar().size.y, 1.23f, 1e-4) << "never past about 1.23";
}

TEST_F(ProcessingColourBar, ColaFlagOfAnEarlierVisitDoesNotFillAFruitBar) {
  CounterForCola::fillColor = true;  // left by an earlier cola visit
  openStation();
  EXPECT_FALSE(CounterForCola::fillColor) << "put back when the station starts";
  chooseAndOpen("Apple");
  // About 60 frames, time enough for a leftover cola flag to fill the whole bar if the start had
  // not cleared it.
  seconds(1.0f);
  EXPECT_NEAR(bar().size.y, 0, 1e-4) << "no fruit juiced yet";
  EXPECT_EQ(CreateFlavor::count, 0);
}

TEST_F(ProcessingColourBar, ContainerMovesOnlySidewaysAndGoesBackWhenReleasedShort) {
  openStation();
  openContainer();
  expectUnderHint("Flavor");
  const Vec3 start = pos3("Flavor");
  press(hintTap());
  // One point lies far below the container and one above it, so any vertical following would show
  // against the fixed 1.33.
  for (Vec2 p : {Vec2{3.0f, -2.0f}, Vec2{2.4f, 2.5f}}) {
    moveTo(p);
    EXPECT_NEAR(pos3("Flavor").x, p.x, 1e-3);
    EXPECT_NEAR(pos3("Flavor").y, 1.33f, 1e-5) << "whatever the pointer's height";
    expectHint({-0.04f, 0.29f}, 130, {-0.04f, 0.22f});
  }
  release();
  EXPECT_NEAR(pos3("Flavor").x, start.x, 1e-5);
  EXPECT_NEAR(pos3("Flavor").y, start.y, 1e-5);
  // The drag had moved the hint to the tank; a release short of it has to bring the hint back to
  // the container.
  expectHint({4.31f, -0.32f}, 0, {4.31f, -0.25f});
  EXPECT_FALSE(drag().stop);
}

TEST_F(ProcessingColourBar, ContainerPoursIntoTheTankAndOpensTheWaterWheel) {
  openStation();
  bar().size = {0.09f, 1.23f};
  openContainer();
  press(hintTap());
  moveTo({4.0f, -0.25f});
  expectUnderHint("Mixing Tank");
  // Moves left in steps of 0.15, from x 4.15 down to -0.35 at most, and ends at the first step
  // where the touch sets stop.
  ASSERT_TRUE(dragUntil({{4.15f, 0.22f}, {4.15f - 0.15f * 30, 0.22f}, 30}, [&] { return drag().stop; }));
  EXPECT_FALSE(hintShown());
  EXPECT_FALSE(colliderOn("Flavor"));
  EXPECT_FALSE(colliderOn("Mixing Tank"));
  // The touch point depends on step size and collider widths, so it is measured here and later
  // checks compare against it.
  const float touchX = pos3("Flavor").x;
  EXPECT_LT(touchX, 1.8f) << "it reaches the tank";
  moveTo({-2.0f, 0.2f});
  EXPECT_NEAR(pos3("Flavor").x, touchX, 1e-5) << "never dragged again after the touch";
  release();
  EXPECT_FALSE(hintShown()) << "a release after the touch does nothing";

  seconds(0.93f);  // two frames went by since the touch
  EXPECT_NEAR(pos3("Flavor").y, 1.8f, 0.01f);
  EXPECT_NEAR(pos3("Flavor").x, touchX, 1e-5) << "it lifts straight up";
  EXPECT_FALSE(drag().decreaseFill);
  int moving = 0;
  // The cap of 200 frames turns a pour that never starts into a failed check instead of an endless
  // loop. The count of about 62 is the last two frames of the lift plus 60 for the move.
  while (!drag().decreaseFill && moving < 200) {
    frames(1);
    ++moving;
  }
  EXPECT_NEAR(moving, 62, 2) << "the move over the tank takes 1 s";
  EXPECT_NEAR(pos3("Flavor").x, 1.335f, 1e-3);
  EXPECT_NEAR(pos3("Flavor").y, 1.61f, 1e-3);
  // The emptying starts from 1.22 whatever the bar showed: 123 frames.
  int emptying = 0;
  while (drag().decreaseFill && emptying < 400) {
    frames(1);
    ++emptying;
  }
  EXPECT_EQ(emptying, 123);
  // Each frame takes 0.01 from 1.22, so 123 frames end at -0.01, just below zero. The drag's own i
  // is back at 1.22 afterwards, ready for another pour.
  EXPECT_NEAR(bar().size.y, -0.01f, 1e-4);
  EXPECT_NEAR(drag().i, 1.22f, 1e-6);
  EXPECT_FALSE(colliderOn("Water/Water Tank Wheel"));
  // The 4.05 s run from the start of the emptying, which has already used 123 / 60 = 2.05 s. With
  // one more second for the move back, the wait comes to 3.0 s.
  seconds(4.05f - emptying / 60.0f + 1.0f);
  EXPECT_NEAR(pos3("Flavor").x, 3.73f, 1e-3);
  EXPECT_NEAR(pos3("Flavor").y, 1.15f, 1e-3);
  EXPECT_TRUE(colliderOn("Mixing Tank"));
  EXPECT_TRUE(colliderOn("Water/Water Tank Wheel"));
  expectHint({2.158f, -1.039f}, 0, {2.158f, -0.972f});
  expectUnderHint("Water/Water Tank Wheel");
}

}  // namespace
}  // namespace fizz::test
