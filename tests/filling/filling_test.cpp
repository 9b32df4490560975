// The filling machine and the rack layout of "bottleFilling": the press
// chain, the liquid rise of the chosen flavour, the stream colours, the
// rack and table lines moving on, the pan to capping, the hint, and what
// the layout resets on entry.
#include "filling/Cap1.h"
#include "filling/filling_support.h"
#include "processing/AppleSelected.h"
#include "processing/GrapesSelect.h"
#include "processing/OrangeSelect.h"
#include "processing/VanillaSelect.h"

namespace fizz::test {
namespace {

// Plays the station on engine time and reads transforms, sprites and colliders at chosen moments,
// so the checks rest on one schedule per press: about 1 s for the head to go down, 3 s of pour, 1
// s up and 1 s for the rack to move on. A test that wants a flavour raises its static flag before
// it opens the station. A finished cycle shifts the rack by 3.04, which brings the next set under
// the head; at 9.12, after the third, the camera leaves for capping one second later.
class FillingMachineTest : public FillingTest {};

TEST_F(FillingMachineTest, AppleFillsTheFirstFourAppleSpritesToTheLastStepAndNothingElse) {
  AppleSelected::appleSelected = true;
  openWithRack();
  tap(hintTap());
  seconds(1.0f);  // the head is down: the pour starts
  for (int k = 1; k <= 4; ++k) EXPECT_EQ(streamColour(k), (Color{1, 0, 0, 1})) << "stream " << k;
  EXPECT_FLOAT_EQ(liquid(0, 1).size.y, 0);
  // With the 1 s above this makes 4.1 s, just past the end of the pour, so the heights are read
  // after the last step but before the rack has moved on.
  seconds(3.1f);
  for (int n = 1; n <= 12; ++n)
    for (int f = 0; f < 4; ++f) {
      SCOPED_TRACE(std::string(kPrefixes[f]) + std::to_string(n));
      const Sprite& s = liquid(f, n);
      if (f == 0 && n <= 4) {
        EXPECT_NEAR(s.size.y, 2.576f, 1e-4) << "the largest step not above 2.6";
        EXPECT_FLOAT_EQ(s.size.x, 0.91f);
      } else {
        EXPECT_FLOAT_EQ(s.size.y, 0) << "only the set under the head, only the chosen flavour";
      }
    }
  // 92 steps of 0.028 give the drawn 2.576, and one more gives 2.604, the first multiple above
  // 2.6.
  EXPECT_NEAR(machine().a, 2.604f, 1e-4) << "rests just above 2.6 until the next cycle";
}

TEST_F(FillingMachineTest, TheLiquidRisesOneStepPerFrameFromZero) {
  GrapesSelect::grapesSelected = true;
  openWithRack();
  tap(hintTap());
  // The bound ends the wait after 120 frames if the pour never starts; the assertion below then
  // stops the test before any height is sampled.
  int frame = 0;
  while (machine().i == 0 && frame++ < 120) frames(1);
  ASSERT_EQ(machine().i, 1);
  // The pour sets the height to 0 in a tween callback; the next frame draws it.
  std::vector<float> heights;
  // Sample k holds k * 0.028 up to index 92, where 92 * 0.028 = 2.576. The loop runs two frames
  // further so that the last sample shows a height at rest.
  for (int f = 0; f < 95; ++f) {
    frames(1);
    heights.push_back(liquid(1, 2).size.y);
  }
  EXPECT_FLOAT_EQ(heights[0], 0);
  EXPECT_NEAR(heights[1], 0.028f, 1e-6);
  EXPECT_NEAR(heights[92], 2.576f, 1e-4) << "93 frames draw a height";
  EXPECT_FLOAT_EQ(heights[94], heights[92]) << "and then it rests";
}

struct FlavourCase {
  const char* name;
  bool* flag;
  int prefix;  // index into kPrefixes
  // When true, the expected colour is read from the machine once the scene is loaded, and `colour`
  // is ignored.
  bool wired;  // the stream colour is the `orange` field
  Color colour;
};

TEST_F(FillingMachineTest, EachFlavourGivesItsStreamColourAndRaisesItsOwnSprites) {
  const FlavourCase cases[] = {
      {"apple", &AppleSelected::appleSelected, 0, false, {1, 0, 0, 1}},
      {"grapes", &GrapesSelect::grapesSelected, 1, false, {0, 1, 0, 1}},
      {"orange: the wired colour", &OrangeSelect::orangeSelected, 2, true, {}},
      {"vanilla makes cola: black streams", &VanillaSelect::vanilaSelected, 3, false, {0, 0, 0, 1}},
  };
  for (const FlavourCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Flavour flags are static and outlive a scene. Resetting before the flag is raised keeps the
    // previous case's flavour out of this one; the other order would clear the flag just set.
    ScriptRegistry::instance().resetAllState();
    *c.flag = true;
    openWithRack();
    const Color expected = c.wired ? machine().orange : c.colour;
    cycle();
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(streamColour(k), expected);
    for (int f = 0; f < 4; ++f) EXPECT_NEAR(liquid(f, 3).size.y, f == c.prefix ? 2.576f : 0.0f, 1e-4) << kPrefixes[f];
    e().resetProcess();
  }
}

TEST_F(FillingMachineTest, WithoutAFlavourNoLiquidRisesAndTheCyclesStillRun) {
  openWithRack();
  const Color authored = streamColour(1);
  tap(hintTap());
  seconds(2.0f);
  EXPECT_TRUE(need("Filler Head/Stream 1").activeInHierarchy()) << "the streams still pour";
  EXPECT_EQ(streamColour(1), authored);
  seconds(4.1f);
  cycle();
  cycle();
  for (int n = 1; n <= 12; ++n)
    for (int f = 0; f < 4; ++f) EXPECT_FLOAT_EQ(liquid(f, n).size.y, 0);
  EXPECT_NEAR(rack().transform().position().x, 9.12f, 1e-4);
  seconds(2.1f);
  EXPECT_NEAR(need("Main Camera").transform().position().x, 9.63f, 1e-4);
}

TEST_F(FillingMachineTest, ThePressChainDownPourUpMoveOn) {
  AppleSelected::appleSelected = true;
  openWithRack();
  SceneObject& head = need("Filler Head");
  const Collider& collider = *head.get<Collider>();
  EXPECT_NEAR(head.transform().position().y, 2.28f, 1e-5);
  sounds();
  tap(hintTap());
  EXPECT_FALSE(Indicator::last.pointed) << "the press hides the hint";
  EXPECT_FALSE(collider.enabled()) << "no press during the cycle";
  // The waits add up along the test: about 1.02 s here is just after the head has landed, which is
  // when the pour starts.
  seconds(1.02f);
  EXPECT_NEAR(head.transform().position().y, 1.2f, 1e-4);
  EXPECT_TRUE(need("Filler Head/Stream 4").activeInHierarchy());
  EXPECT_EQ(count(soundLog(), "bottle_fill play"), 1);
  // A press while it pours does nothing.
  tap({-0.43f, -0.9f});
  // About 3.92 s after the press, still within the pour, which lasts from 1 s to 4 s.
  seconds(2.9f);
  EXPECT_NEAR(head.transform().position().y, 1.2f, 1e-4) << "stays down 3 s";
  EXPECT_EQ(machine().i, 1);
  seconds(0.2f);
  EXPECT_FALSE(need("Filler Head/Stream 1").activeSelf());
  EXPECT_EQ(count(soundLog(), "bottle_fill stop"), 1);
  // About 5.12 s: the head is up again, but the press stays locked during the rack's own 1 s move.
  seconds(1.0f);
  EXPECT_NEAR(head.transform().position().y, 2.28f, 1e-4);
  EXPECT_FALSE(Indicator::last.pointed) << "no hint while the rack moves on";
  EXPECT_FALSE(collider.enabled()) << "until the move has ended";
  seconds(1.0f);
  EXPECT_TRUE(collider.enabled());
  EXPECT_TRUE(Indicator::last.pointed) << "the hint comes as the head opens";
  EXPECT_NEAR(rack().transform().position().x, 3.04f, 1e-4);
  EXPECT_NEAR(need("Table Lines").transform().position().x, 3.04f, 1e-4);
  // The second set starts at -3.29, and -3.29 + 3.04 = -0.25, where the first set stood.
  EXPECT_NEAR(set(1).transform().position().x, -0.25f, 1e-4) << "the next set stands under the head";
}

TEST_F(FillingMachineTest, TheHintStandsOnTheHeadUntilTheThirdCycle) {
  openWithRack();
  expectHeadHint("at start");
  cycle();
  expectHeadHint("after the first cycle");
  cycle();
  expectHeadHint("after the second cycle");
  // The rack holds three sets, so after this cycle nothing is left to fill and neither the hint
  // nor the press comes back.
  cycle();
  EXPECT_FALSE(Indicator::last.pointed) << "hidden after the third";
  EXPECT_FALSE(need("Filler Head").get<Collider>()->enabled()) << "and the head is shut for good";
}

TEST_F(FillingMachineTest, AfterThreeCyclesTheCameraPansToCappingAndTheFirstSetComesAlong) {
  openWithRack();
  for (int c = 0; c < 3; ++c) cycle();
  EXPECT_NEAR(rack().transform().position().x, 9.12f, 1e-4);
  EXPECT_NEAR(need("Table Lines").transform().position().x, 9.12f, 1e-4);
  EXPECT_NEAR(need("Main Camera").transform().position().x, 0, 1e-5) << "one second before the pan";
  seconds(1.0f);
  EXPECT_FALSE(set(1).activeSelf());
  EXPECT_FALSE(set(2).activeSelf());
  seconds(1.0f);
  EXPECT_NEAR(need("Main Camera").transform().position().x, 9.63f, 1e-4);
  // With the rack at 9.12, a local x of 0.22 is 9.34 in the world, close to the camera's 9.63.
  const Vec3 local = set(0).transform().localPosition();
  EXPECT_NEAR(local.x, 0.22f, 1e-4) << "the capping clip waits for the pan";
  EXPECT_NEAR(local.y, -1.05f, 1e-5);
  EXPECT_TRUE(set(0).get<AnimationPlayer>()->enabled());
}

TEST_F(FillingMachineTest, TheMachinePartKeepsTurning) {
  openWithRack();
  AnimationPlayer& gear = *need("Machine Top/Gear").get<AnimationPlayer>();
  // Switched off after the station has opened, so the check would fail if the player were enabled
  // just once on entry.
  gear.setEnabled(false);
  frames(1);
  EXPECT_TRUE(gear.enabled());
}

TEST_F(FillingMachineTest, EnteringWithAFilledCappedPackedRackEmptiesAndHidesItAgain) {
  keepRack();
  // What a play through this station and "Packing" leaves on the rack.
  rack().transform().setPosition({9.12f, 0, 0});
  rack().setActive(true);
  for (int s = 0; s < 3; ++s) {
    set(s).transform().setLocalPosition({-9.0f - s, -1.12f, 0});
    box(s).setActive(true);
    for (int b = 0; b < 4; ++b) {
      SceneObject& bt = bottle(s, b);
      bt.transform().setLocalPosition({0.5f * b, 0, 0});
      bt.transform().setLocalScale({1, 1, 1});
      // The four widths differ (0.5, 0.6, 0.7, 0.8), so a reset that wrote one fixed width, or the
      // width of another slot, would show in the checks below.
      for (int slot = 12; slot < 16; ++slot) bt.child(slot)->get<Sprite>()->size = {0.5f + 0.1f * (slot - 12), 2.5f};
      cap(s, b).setActive(true);
    }
  }
  set(0).get<AnimationPlayer>()->setEnabled(true);
  Cap1::triggerdisable = true;
  rack().setActive(false);
  openStation();

  EXPECT_EQ(FindBottles::bottles.get(), &rack());
  EXPECT_FALSE(Cap1::triggerdisable);
  EXPECT_NEAR(rack().transform().position().x, 0, 1e-6);
  const Vec2 setAt[] = {{-0.25f, -1.12f}, {-3.29f, -1.12f}, {-6.33f, -1.12f}};
  for (int s = 0; s < 3; ++s) {
    SCOPED_TRACE(kSets[s]);
    EXPECT_TRUE(set(s).activeSelf());
    EXPECT_NEAR(set(s).transform().localPosition().x, setAt[s].x, 1e-5);
    EXPECT_NEAR(set(s).transform().localPosition().y, setAt[s].y, 1e-5);
    EXPECT_FALSE(box(s).activeSelf()) << "the packing box";
    for (int b = 0; b < 4; ++b) {
      SCOPED_TRACE(kBottles[b]);
      SceneObject& bt = bottle(s, b);
      EXPECT_NEAR(bt.transform().localPosition().x, FindBottles::kBottleAt[b].x, 1e-5);
      EXPECT_NEAR(bt.transform().localPosition().y, -0.988f, 1e-5);
      EXPECT_NEAR(bt.transform().localScale().x, 0.4060221f, 1e-6);
      EXPECT_NEAR(bt.transform().localScale().y, 0.4206269f, 1e-6);
      for (int slot = 12; slot < 16; ++slot) {
        const Sprite& l = *bt.child(slot)->get<Sprite>();
        EXPECT_FLOAT_EQ(l.size.y, 0);
        EXPECT_FLOAT_EQ(l.size.x, 0.5f + 0.1f * (slot - 12)) << "widths kept";
      }
      EXPECT_FALSE(cap(s, b).activeSelf());
      EXPECT_EQ(bt.get<BoxCollider>()->enabled(), s == 0) << "only the first set's bottles take caps";
    }
  }
  EXPECT_FALSE(set(0).get<AnimationPlayer>()->enabled());
}

TEST_F(FillingMachineTest, WithoutAKeptRackTheStationStillRunsItsCycles) {
  AppleSelected::appleSelected = true;
  openStation();
  // No rack was kept, so the handle stays null and the whole chain has to run without bottles to
  // fill.
  EXPECT_EQ(FindBottles::bottles.get(), nullptr);
  for (int c = 0; c < 3; ++c) cycle();
  seconds(2.1f);
  EXPECT_NEAR(need("Main Camera").transform().position().x, 9.63f, 1e-4);
  // Leaving out the first letter matches both "Error" and "error".
  for (auto& l : logLines()) EXPECT_EQ(l.find("rror"), std::string::npos) << l;
}

}  // namespace
}  // namespace fizz::test
