// Capping: the dispenser drops caps at half gravity, a cap that lands on a
// bottle of "BottleSet1" caps it (and bottle 1 caps the two hidden sets),
// a missed cap ends in the catcher, four capped bottles end the station,
// and a new visit caps every bottle again.
#include "filling/Cap1.h"
#include "filling/Cap2.h"
#include "filling/Cap3.h"
#include "filling/Cap4.h"
#include "filling/filling_support.h"
#include "shell/LoadingScene.h"

namespace fizz::test {
namespace {

// Every test starts with the rack kept, the station open and three filling cycles run, which
// leaves the bottles in the capping area. The fixture spends about 20.4 s of game time on this:
// three cycles of 6.1 s, then 2.1 s for the wait and the pan.
class Capping : public FillingTest {
 protected:
  void SetUp() override {
    FillingTest::SetUp();
    openWithRack();
    fillAll();
    sounds();
  }
  // Maps a bottle index of "BottleSet1" to its class-level flag; `b` must be 0 to 3, as there is
  // no bounds check.
  static bool flag(int b) {
    const bool* flags[] = {&Cap1::cap1applied, &Cap2::cap2applied, &Cap3::cap3applied, &Cap4::cap4applied};
    return *flags[b];
  }
};

TEST_F(Capping, FourCappedBottlesPlayTheCappingSoundFourTimesThenSuccessOnce) {
  for (int b = 0; b < 4; ++b) {
    capBottle(b);
    EXPECT_TRUE(cap(0, b).activeSelf()) << kBottles[b];
    if (b < 3) {
      EXPECT_FALSE(need("Next Button").activeSelf()) << "not before the fourth";
    }
  }
  frames(2);
  // Kept in one variable because reading the log also empties it, and both counts below need the
  // same entries.
  const auto log = soundLog();
  EXPECT_EQ(count(log, "clink play"), 4);
  EXPECT_EQ(count(log, "success play"), 1);
  EXPECT_TRUE(need("Next Button").activeSelf());
  EXPECT_TRUE(need("Celebration").activeSelf());
  for (int b = 0; b < 4; ++b) EXPECT_FALSE(flag(b)) << "cleared with the success, so it runs once";
  EXPECT_EQ(liveCopies(), 0) << "every cap that landed is gone";
}

TEST_F(Capping, CappingTheFirstBottleCapsTheTwoHiddenSetsAtOnce) {
  capBottle(0);
  EXPECT_TRUE(cap(0, 0).activeSelf());
  // Set 0 is the one under the dispenser, so the loop covers the other two: 2 sets of 4 bottles, 8
  // caps from a single drop.
  for (int s = 1; s < 3; ++s)
    for (int b = 0; b < 4; ++b) EXPECT_TRUE(cap(s, b).activeSelf()) << kSets[s] << "/" << kBottles[b];
  for (int b = 1; b < 4; ++b) EXPECT_FALSE(cap(0, b).activeSelf());
}

TEST_F(Capping, EachPressDropsACopyAtHalfGravityAndTheTemplateStays) {
  SceneObject& templ = need("Cap");
  const Vec3 at = templ.transform().position();
  // Tapped directly, since capBottle would wait for each cap to land and there would never be
  // three in the air.
  for (int k = 0; k < 3; ++k) tap(kDispenser);
  EXPECT_EQ(liveCopies(), 3) << "several caps in the air at once";
  for (const auto& r : e().roots())
    if (r->name() == "Cap(Clone)") {
      EXPECT_FLOAT_EQ(r->get<Body>()->gravityScale, 0.5f);
      EXPECT_LT(r->transform().position().y, at.y) << "falling";
    }
  EXPECT_EQ(templ.transform().position(), at) << "the template does not fall";
  seconds(1.5f);
  EXPECT_EQ(liveCopies(), 0) << "each landed or was caught on its own";
}

TEST_F(Capping, AMissedCapEndsInTheCatcher) {
  // Hold the set well away from the dispenser.
  set(0).get<AnimationPlayer>()->setEnabled(false);
  set(0).transform().setLocalPosition({3.5f, -1.05f, 0});
  tap(kDispenser);
  EXPECT_EQ(liveCopies(), 1);
  seconds(1.2f);
  EXPECT_EQ(liveCopies(), 0);
  EXPECT_EQ(count(soundLog(), "clink play"), 0);
  for (int b = 0; b < 4; ++b) EXPECT_FALSE(flag(b));
}

TEST_F(Capping, ACapOnACappedBottleOnlyPlaysTheSound) {
  capBottle(1);
  // Throws away the first cap's sound, so the count of 1 below belongs to the second cap alone.
  soundLog();
  capBottle(1);
  EXPECT_EQ(count(soundLog(), "clink play"), 1);
  EXPECT_TRUE(flag(1));
  EXPECT_FALSE(flag(0));
  EXPECT_EQ(liveCopies(), 0);
}

TEST_F(Capping, TheCapLockMakesTheBottlesIgnoreCaps) {
  Cap1::triggerdisable = true;
  capBottle(2);
  EXPECT_FALSE(flag(2));
  EXPECT_FALSE(cap(0, 2).activeSelf());
  EXPECT_EQ(count(soundLog(), "clink play"), 0);
}

TEST_F(Capping, ARevisitCapsEveryBottleAgainSoWhatIsShownIsWhatIsCounted) {
  capBottle(0);
  capBottle(2);
  e().input().backKey();
  frames(2);
  ASSERT_EQ(e().sceneName(), "LevelSelection");
  // Not openWithRack: the kept rack survived the trip to the level selection, and this visit must
  // meet that same rack.
  openStation();
  EXPECT_FALSE(cap(0, 0).activeSelf()) << "the layout hides the caps again";
  for (int b = 0; b < 4; ++b) EXPECT_FALSE(flag(b)) << "and the flags go with them";
  fillAll();
  sounds();
  // These are the two bottles the first visit left uncapped. Had the flags of bottles 0 and 2
  // outlived the reload, these caps would make four and end the station here.
  capBottle(1);
  capBottle(3);
  frames(1);
  EXPECT_FALSE(need("Next Button").activeSelf()) << "two bottles still uncapped";
  capBottle(0);
  capBottle(2);
  frames(1);
  EXPECT_TRUE(need("Next Button").activeSelf());
  EXPECT_EQ(count(soundLog(), "success play"), 1);
  for (int s = 0; s < 3; ++s)
    for (int b = 0; b < 4; ++b) EXPECT_TRUE(cap(s, b).activeSelf()) << kSets[s] << "/" << kBottles[b] << " uncapped";
}

TEST_F(Capping, ACapLandingAfterTheEndSetsNothingForTheNextVisit) {
  for (int b = 0; b < 4; ++b) capBottle(b);
  frames(1);
  ASSERT_TRUE(need("Next Button").activeSelf());
  tap(kDispenser);  // one more cap, onto a capped bottle
  seconds(1.2f);
  for (int b = 0; b < 4; ++b) EXPECT_FALSE(flag(b)) << kBottles[b];
  // The log has not been read since the capping began, so this one entry is the success of the
  // fourth cap, and the extra cap added none.
  EXPECT_EQ(count(soundLog(), "success play"), 1) << "the station ends once";
}

TEST_F(Capping, TheCompletionButtonUnlocksPackingThroughTheLoadingScreen) {
  for (int b = 0; b < 4; ++b) capBottle(b);
  frames(1);
  const Vec3 at = need("Next Button").transform().position();
  tap({at.x, at.y});
  EXPECT_TRUE(states::packing1);
  EXPECT_EQ(LoadingScene::SceneNumber, 1);
  // The press only asks for the scene; the change shows up some frames later.
  frames(3);
  EXPECT_EQ(e().sceneName(), "LoadingScene");
}

}  // namespace
}  // namespace fizz::test
