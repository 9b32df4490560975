// Heating and cooling: "Fire", the lever, "Cold", the freezing glass and
// the completion button.
#include "engine/animation.h"
#include "processing/ColdControl.h"
#include "processing/FireControl.h"
#include "processing/FreezeGlass.h"
#include "processing/FreezeGlassTextureAnimator.h"
#include "processing/HandleControl.h"
#include "processing/processing_support.h"

namespace fizz::test {
namespace {

// Drives the station's last stretch: "Fire" arms the lever, the first pull heats, "Cold" arms the
// lever again, and the second pull cools and raises the glass. The tests skip the mixer by opening
// "Fire" by hand, then follow the hint from control to control. One lever serves both pulls, so
// the order of presses decides what a pull does, and the static flags fireClicked and coldClicked
// show which press came last. Controls open after delays, and the checks often sit just before and
// just after such a moment.
class ProcessingHeat : public ProcessingTest {
 protected:
  void SetUp() override {
    ProcessingTest::SetUp();
    openStation();
  }
  // The mixer's end opens "Fire" and points at it.
  void openFire() {
    // Stands in for the mixer's end; the collider has to be on or the tap on "Fire" would reach
    // nothing.
    need("Control/Fire").get<Collider>()->setEnabled(true);
    Indicator::pointTheHint({-2.91f, -2.45f}, 0, {-2.91f, -2.4f});
  }
  void heat() {
    openFire();
    tapHint("Control/Fire");
    tapHint(kLever);
  }
  // Needs heat() first. The waits cover the 4 s until "Cold" opens and the lever's travel back of
  // about 1 s; a shorter one would tap a control that is still shut.
  void cool() {
    seconds(4.1f);
    tapHint("Control/Cold");
    seconds(1.1f);
    tapHint(kLever);
  }
  // True when all four objects are in the asked state. flames(false) therefore means that every
  // one is off, which is stricter than flames(true) failing, as that happens when a single one is
  // out.
  bool flames(bool on) {
    for (const char* f : {"Burner/Flame 1", "Burner/Flame 2", "Burner/Flame 3", "Mixing Tank/Bubbles"})
      if (need(f).activeSelf() != on) return false;
    return true;
  }
  Vec3 leverLocal() { return need(kLever).transform().localPosition(); }
  static constexpr const char* kLever = "Lever Mount/Handle";
};

TEST_F(ProcessingHeat, LeverBeforeFireDoesNothing) {
  EXPECT_FALSE(colliderOn(kLever)) << "shut until Fire opens it";
  // Opened by force so that the tap reaches the lever itself; otherwise the shut collider would
  // hide whether the lever refuses a pull without "Fire".
  need(kLever).get<Collider>()->setEnabled(true);
  sounds();
  tap(pos(kLever));
  // Longer than the 4 s after which a real heating pull opens "Cold", so a delayed effect would
  // show up too.
  seconds(5);
  EXPECT_TRUE(flames(false));
  EXPECT_TRUE(soundLog().empty());
  EXPECT_TRUE(colliderOn(kLever));
  EXPECT_NEAR(leverLocal().x, HandleControl::kOff.x, 1e-5);
  EXPECT_FALSE(colliderOn("Control/Cold"));
}

TEST_F(ProcessingHeat, FirePressArmsTheLeverAndPointsAtIt) {
  openFire();
  tapHint("Control/Fire");
  EXPECT_TRUE(FireControl::fireClicked);
  EXPECT_FALSE(colliderOn("Control/Fire"));
  EXPECT_TRUE(colliderOn(kLever));
  expectHint({-2.27f, -2.45f}, 0, {-2.27f, -2.4f});
  expectUnderHint(kLever);
}

TEST_F(ProcessingHeat, HeatingPullLightsTheFlamesAndOpensColdFourSecondsLater) {
  openFire();
  tapHint("Control/Fire");
  sounds();
  tapHint(kLever);
  EXPECT_TRUE(flames(true));
  EXPECT_TRUE(has(soundLog(), "flame play"));
  EXPECT_FALSE(colliderOn(kLever));
  EXPECT_FALSE(hintShown());
  seconds(1.05f);
  EXPECT_NEAR(leverLocal().x, HandleControl::kOn.x, 1e-4);
  EXPECT_NEAR(leverLocal().y, HandleControl::kOn.y, 1e-4);
  // Adds up to 3.9 s after the pull, with "Cold" still shut; the next wait reaches 4.05 s and
  // finds it open.
  seconds(2.85f);
  EXPECT_FALSE(colliderOn("Control/Cold"));
  seconds(0.15f);
  EXPECT_TRUE(colliderOn("Control/Cold"));
  expectHint({-3.71f, -2.45f}, 0, {-3.71f, -2.4f});
  expectUnderHint("Control/Cold");
}

TEST_F(ProcessingHeat, ColdPressPutsTheFlamesOutAndPushesTheLeverBack) {
  heat();
  seconds(4.1f);
  tapHint("Control/Cold");
  EXPECT_TRUE(flames(false));
  EXPECT_FALSE(FireControl::fireClicked);
  EXPECT_TRUE(ColdControl::coldClicked);
  EXPECT_FALSE(colliderOn("Control/Cold"));
  EXPECT_TRUE(colliderOn(kLever));
  // The hint comes back once the lever has returned, so a child is not sent to a lever that is
  // still moving.
  EXPECT_FALSE(Indicator::last.pointed) << "no hint while the lever travels back";
  seconds(1.05f);
  EXPECT_NEAR(leverLocal().x, HandleControl::kOff.x, 1e-4);
  EXPECT_NEAR(leverLocal().y, HandleControl::kOff.y, 1e-4);
  expectHint({-2.27f, -2.45f}, 0, {-2.27f, -2.4f});
  expectUnderHint(kLever);
}

TEST_F(ProcessingHeat, FlameSoundRunsFromTheHeatingPullToTheCoolingPull) {
  openFire();
  tapHint("Control/Fire");
  sounds();
  tapHint(kLever);
  EXPECT_TRUE(has(soundLog(), "flame play"));
  seconds(4.1f);
  tapHint("Control/Cold");
  seconds(1.1f);
  // The flames go out of sight at the "Cold" press, but their sound runs on until the second pull.
  EXPECT_FALSE(has(soundLog(), "flame stop")) << "still burning after the Cold press";
  tapHint(kLever);
  EXPECT_TRUE(has(soundLog(), "flame stop"));
}

TEST_F(ProcessingHeat, NothingEarlierReactsAfterTheCoolingPull) {
  // Every earlier control open, as if a child had skipped about.
  for (const char* c : {"Mixer", "Sugar", "Flavor", "Mini Game Button"}) need(c).get<Collider>()->setEnabled(true);
  heat();
  cool();
  for (const char* c : {"Mixer", "Sugar", "Flavor", "Mini Game Button", "Control/Fire", "Control/Cold", kLever})
    EXPECT_FALSE(colliderOn(c)) << c;
  for (const char* c : {"Mixer", "Sugar", "Flavor", "Mini Game Button", "Control/Fire", "Control/Cold", kLever}) {
    SceneObject* o = under(pos(c));
    // Something may still lie under the point as long as it carries no script to take a press. The
    // message may call o->path() because it is built on a failure, and then o is not null.
    EXPECT_TRUE(o == nullptr || o->get<Script>() == nullptr) << c << " would still take a press: " << o->path();
  }
}

TEST_F(ProcessingHeat, CoolingPullRaisesTheGlassFrostsItAndShowsTheButtonSixSecondsLater) {
  heat();
  seconds(4.1f);
  tapHint("Control/Cold");
  seconds(1.1f);
  sounds();
  tapHint(kLever);
  EXPECT_FALSE(hintShown());
  EXPECT_FALSE(FreezeGlassTextureAnimator::animator->enabled());
  // At 1.95 s the glass is still rising and the frost is off; 0.1 s later it has arrived and the
  // frost starts.
  seconds(1.95f);
  EXPECT_FALSE(FreezeGlassTextureAnimator::animator->enabled());
  seconds(0.1f);
  EXPECT_NEAR(pos("Freeze Glass").y, 0.25f, 1e-3);
  EXPECT_TRUE(FreezeGlassTextureAnimator::animator->enabled());
  EXPECT_TRUE(need("Freeze Glass/Frost/Freeze Sound").activeSelf());
  EXPECT_TRUE(has(soundLog(), "freeze play"));
  EXPECT_FALSE(need("Next Button").activeSelf());
  // Reaches 5.9 s after the pull, just short of the 6 s at which the button and the celebration
  // appear together.
  seconds(3.85f);
  EXPECT_FALSE(need("Next Button").activeSelf());
  EXPECT_FALSE(need("Celebration").activeSelf());
  seconds(0.1f);
  EXPECT_TRUE(need("Next Button").activeSelf()) << "6 s after the cooling pull";
  EXPECT_TRUE(need("Celebration").activeSelf());
  EXPECT_TRUE(has(soundLog(), "success play"));
  EXPECT_TRUE(colliderOn("Next Button"));
}

TEST_F(ProcessingHeat, GlassKeepsStillUntilTheLeverMovesIt) {
  ASSERT_NE(FreezeGlass::rigidbody, nullptr);
  // With a gravity scale of 0 the body does not fall by itself, so the glass waits at its place
  // until the cooling pull.
  EXPECT_EQ(FreezeGlass::rigidbody->gravityScale, 0);
  const float y = pos("Freeze Glass").y;
  seconds(2);
  // Compared exactly, since a body at rest should not drift by even a rounding error.
  EXPECT_EQ(pos("Freeze Glass").y, y);
}

}  // namespace
}  // namespace fizz::test
