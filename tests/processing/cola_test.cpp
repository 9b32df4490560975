// The cola mini-game: the five ingredients' drags and animations, and the
// counter that ends the copy.
#include "processing/BottleDragAndAnimation.h"
#include "processing/CinamonBowl.h"
#include "processing/ColaItemsDrag.h"
#include "processing/CounterForCola.h"
#include "processing/processing_support.h"

namespace fizz::test {
namespace {

// Plays the cola mini-game inside the copy that SetUp opens by choosing vanilla. Carrying an
// ingredient to the bowl shuts the bowl's collider; the ingredient then runs its own animation, is
// destroyed, raises CounterForCola::count and gives the bowl back. The fifth one resets the count,
// pans the camera home, destroys the copy and raises fillColor for the bar. The count, fillColor
// and ColaItemsDrag::stop are statics, so they outlive a copy. Tests let one animation finish
// before they carry the next ingredient.
class ProcessingCola : public ProcessingTest {
 protected:
  // The order matters: the base set-up comes first, and the copy's path can be read only after
  // chooseAndOpen has made the copy.
  void SetUp() override {
    ProcessingTest::SetUp();
    openStation();
    chooseAndOpen("vanilla");
    copy = copyPath();
    ASSERT_FALSE(copy.empty());
  }
  // Paths start at the copy's root, so a lookup cannot land on the same-named child of the hidden
  // template.
  std::string item(const std::string& name) { return copy + "/Ingredients/" + name; }
  // Presses an ingredient and carries it to the bowl until it touches.
  void carryToBowl(const std::string& name) {
    // The bowl's collider switching off is the sign of a touch. The pointer is still down on
    // return, so callers release it themselves. A failed ASSERT here leaves only this helper, and
    // the calling test runs on.
    ASSERT_TRUE(carryUntil(pos(item(name)), {9.66f, 0.11f}, 20, [&] { return !colliderOn(copy + "/Bowl"); }))
        << name << " touched the bowl";
  }
  std::string copy;
};

TEST_F(ProcessingCola, CarriedIngredientHasTheHintStandingOverTheBowl) {
  const Vec2 at = pos(item("Citrus"));
  press(at);
  EXPECT_EQ(sprite(item("Citrus")).sortingOrder, 50);
  for (Vec2 p : {Vec2{12.0f, 0.6f}, Vec2{11.5f, 0.5f}}) {
    // Hidden before each move, so that seeing it afterwards proves this very drag step placed it
    // again.
    Indicator::hideTheHint();
    moveTo(p);
    expectHint({9.66f, 0.11f}, 130, {9.66f, 0.11f}, "placed again on every drag step");
    EXPECT_NEAR(pos(item("Citrus")).x, p.x, 1e-3);
  }
  EXPECT_EQ(under({9.66f, 0.11f})->path(), copy + "/Bowl");
  release();
  EXPECT_FALSE(hintShown()) << "every release hides the hint";
  EXPECT_NEAR(pos(item("Citrus")).x, at.x, 1e-5);
  EXPECT_EQ(sprite(item("Citrus")).sortingOrder, 40);
}

TEST_F(ProcessingCola, SimpleIngredientSlidesInAndBlocksOnlyTheOtherSimpleOnes) {
  carryToBowl("Citrus");
  release();
  EXPECT_TRUE(ColaItemsDrag::stop);
  // Another simple ingredient cannot be carried meanwhile...
  const Vec2 nut = pos(item("Kola Nut"));
  // Citrus is still sliding and ColaItemsDrag::stop is set, so the press and move must leave the
  // nut at its old x.
  press(nut);
  moveTo({11.0f, 0.0f});
  EXPECT_NEAR(pos(item("Kola Nut")).x, nut.x, 1e-5);
  release();
  // ...but the bowl can.
  const Vec2 bowl = pos(item("Cinnamon Bowl"));
  // The cinnamon bowl does not obey ColaItemsDrag::stop. It follows the pointer to x 12 and is let
  // go away from the mixing bowl, so it starts no pour.
  press(bowl);
  moveTo({12.0f, 1.8f});
  EXPECT_NEAR(pos(item("Cinnamon Bowl")).x, 12.0f, 1e-3);
  release();
  seconds(0.6f);
  // Still there after 0.6 s and gone 0.3 s later. The count rises with the removal, not with the
  // touch.
  ASSERT_NE(find(item("Citrus")), nullptr);
  EXPECT_EQ(CounterForCola::count, 0);
  seconds(0.3f);
  EXPECT_EQ(find(item("Citrus")), nullptr);
  EXPECT_EQ(CounterForCola::count, 1);
  EXPECT_FALSE(ColaItemsDrag::stop);
  EXPECT_TRUE(colliderOn(copy + "/Bowl"));
}

TEST_F(ProcessingCola, CinnamonBowlTipsPoursAndLeavesInThreeSeconds) {
  carryToBowl("Cinnamon Bowl");
  release();
  for (const char* other : {"Oil Bottle", "Citrus", "Kola Nut", "Vanilla"})
    EXPECT_FALSE(colliderOn(item(other))) << other << " is shut while the bowl pours";
  seconds(1.05f);
  // Euler angles read back within 0 to 360, so a tilt of -101.891 degrees shows as 258.109.
  EXPECT_NEAR(need(item("Cinnamon Bowl")).transform().localEulerAngles().z, 360 - 101.891f, 0.01f);
  const Vec3 at = need(item("Cinnamon Bowl")).transform().localPosition();
  EXPECT_NEAR(at.x, -0.53f, 1e-3);
  EXPECT_NEAR(at.y, 0.67f, 1e-3);
  EXPECT_NEAR(at.z, -0.515625f, 1e-4);
  seconds(1.0f);
  EXPECT_EQ(find(item("Cinnamon Bowl/Cinnamon")), nullptr) << "the cinnamon went into the bowl";
  // The cinnamon is gone after about 2 s, but the ingredient counts only when its bowl leaves a
  // second later.
  EXPECT_EQ(CounterForCola::count, 0);
  seconds(1.0f);
  EXPECT_EQ(find(item("Cinnamon Bowl")), nullptr);
  EXPECT_EQ(CounterForCola::count, 1);
  for (const char* other : {"Oil Bottle", "Citrus", "Kola Nut", "Vanilla"})
    EXPECT_TRUE(colliderOn(item(other))) << other;
  EXPECT_TRUE(colliderOn(copy + "/Bowl"));
}

TEST_F(ProcessingCola, OilBottleShakesItsOilInAndLeavesInSixPointTwoSeconds) {
  carryToBowl("Oil Bottle");
  // Read before the release, while the bottle still stands where it touched. The cap's expected
  // local position is built from this world point.
  const Vec3 touchedAt = pos3(item("Oil Bottle"));
  release();
  EXPECT_TRUE(colliderOn(item("Oil Bottle"))) << "the bottle keeps its collider";
  EXPECT_EQ(sprite(item("Oil Bottle")).sortingOrder, 20) << "and its raised sprites";
  for (const char* other : {"Cinnamon Bowl", "Citrus", "Kola Nut", "Vanilla"}) EXPECT_FALSE(colliderOn(item(other)));
  seconds(0.97f);
  Vec3 cap = need(item("Oil Bottle/Cap")).transform().localPosition();
  EXPECT_NEAR(cap.x, touchedAt.x, 0.01f) << "the cap pops off to the bottle's world point plus 3.03 up";
  EXPECT_NEAR(cap.y, touchedAt.y + 3.03f, 0.01f);
  EXPECT_FALSE(need(item("Oil Bottle/Oil")).activeSelf());
  seconds(1.1f);
  EXPECT_NEAR(need(item("Oil Bottle")).transform().localEulerAngles().z, 112.864f, 0.01f);
  const Vec3 tipped = need(item("Oil Bottle")).transform().localPosition();
  // The wide tolerance covers the sideways shake around x 1.37; the exact offset depends on the
  // frame.
  EXPECT_NEAR(tipped.x, 1.37f, 0.13f) << "over the bowl, shaking";
  cap = need(item("Oil Bottle/Cap")).transform().localPosition();
  EXPECT_NEAR(cap.x, 6.23f, 1e-3);
  EXPECT_NEAR(cap.y, touchedAt.y + 3.03f, 1e-3);
  EXPECT_TRUE(need(item("Oil Bottle/Oil")).activeSelf()) << "the oil runs while it shakes";
  // The waits add up to 5.07 s here and 5.37 s after the next one. Shaking starts at about 2 s and
  // lasts 3.2 s, so the oil stops between the two checks.
  seconds(3.0f);
  EXPECT_TRUE(need(item("Oil Bottle/Oil")).activeSelf());
  seconds(0.3f);
  EXPECT_FALSE(need(item("Oil Bottle/Oil")).activeSelf()) << "3.2 s of shaking";
  EXPECT_EQ(CounterForCola::count, 0);
  seconds(1.0f);
  EXPECT_EQ(find(item("Oil Bottle")), nullptr);
  EXPECT_EQ(CounterForCola::count, 1);
  for (const char* other : {"Cinnamon Bowl", "Citrus", "Kola Nut", "Vanilla"}) EXPECT_TRUE(colliderOn(item(other)));
}

TEST_F(ProcessingCola, FifthIngredientInAnyOrderEndsTheGame) {
  const char* order[] = {"Oil Bottle", "Vanilla", "Cinnamon Bowl", "Kola Nut"};
  for (const char* name : order) {
    carryToBowl(name);
    release();
    // Longer than the slowest ingredient, the oil bottle with 6.2 s, so each one is counted and
    // the bowl is open again before the next carry.
    seconds(6.5f);
  }
  EXPECT_EQ(CounterForCola::count, 4);
  // Drops the sounds of the first four ingredients, so a cheer found later belongs to the fifth.
  sounds();
  carryToBowl("Citrus");
  release();
  seconds(1.05f);
  EXPECT_EQ(CounterForCola::count, 0) << "reset at five";
  bool cheered = false;
  // rfind with position 0 matches only at the start of the entry, so this is a prefix test; the or
  // keeps an earlier match.
  for (auto& l : soundLog()) cheered |= l.rfind("cheer", 0) == 0;
  EXPECT_TRUE(cheered);
  EXPECT_FALSE(CounterForCola::fillColor);
  EXPECT_NE(find(copy), nullptr) << "until the pan back ends";
  seconds(1.0f);
  EXPECT_NEAR(cameraX(), 0, 1e-4);
  EXPECT_TRUE(CounterForCola::fillColor);
  expectHint({4.31f, -0.32f}, 0, {4.31f, -0.25f});
  EXPECT_EQ(find(copy), nullptr);
  // A living counter would clear the flag within one frame, so five frames with it still set show
  // that the counter went with the copy.
  frames(5);
  EXPECT_TRUE(CounterForCola::fillColor) << "nothing clears it once the counter is gone";
}

TEST_F(ProcessingCola, CounterClearsTheFillFlagEveryFrameWhileTheCopyLives) {
  CounterForCola::fillColor = true;
  // The counter runs once in this frame and resets the flag, so the bar cannot start filling
  // during the game.
  frames(1);
  EXPECT_FALSE(CounterForCola::fillColor);
}

TEST_F(ProcessingCola, IngredientCountOfAVisitLeftHalfWayIsPutBackAtTheNext) {
  carryToBowl("Citrus");
  release();
  seconds(1.1f);
  ASSERT_EQ(CounterForCola::count, 1);
  // Leaves with one ingredient counted. If that 1 carried over, the new game would end at its
  // fourth ingredient instead of its fifth.
  openStation();
  chooseAndOpen("vanilla");
  EXPECT_EQ(CounterForCola::count, 0) << "every ingredient of the new game counts";
}

}  // namespace
}  // namespace fizz::test
