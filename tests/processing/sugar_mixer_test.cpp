// The sugar spoon's drag and pour (and its receiving-side variant), and the
// mixer's stirring.
#include "ads/MobAdsNetwork.h"
#include "engine/animation.h"
#include "engine/engine.h"
#include "processing/BowlTrigger.h"
#include "processing/SugarDrag.h"
#include "processing/processing_support.h"
#include "shell/shell_support.h"

namespace fizz::test {
namespace {

// Takes the sugar spoon and the mixer through simulated presses on the loaded station, stepping
// frames to measure how long each phase lasts. Both fixtures start in the middle of the station,
// so they switch on the collider and point the hint that the step before would have left. A test
// then presses at the hint, waits on something visible such as the stream or the stirring
// animation, and checks the collider and hint handed to the next step. The banner test builds its
// own engine instead.
class ProcessingSugar : public ProcessingTest {
 protected:
  void SetUp() override {
    ProcessingTest::SetUp();
    openStation();
    need("Sugar").get<Collider>()->setEnabled(true);  // the pipe wheel's press opens it
    Indicator::pointTheHint({-3.81f, -0.31f}, 0, {-3.81f, -0.25f});
  }
  SugarDrag& spoon() { return *need("Sugar").get<SugarDrag>(); }
  int order() { return sprite("Sugar").sortingOrder; }
  // Presses the spoon and carries it towards the tank until it touches.
  void carryToTank() {
    // Thirty steps of 0.13 would take the spoon from x -3.81 to 0.09, but the drag ends as soon as
    // `stop` turns true, with the spoon still held.
    ASSERT_TRUE(pressAndDragUntil(hintTap(), {{-3.81f, 0.22f}, {-3.81f + 0.13f * 30, 0.22f}, 30},
                                  [&] { return spoon().stop; }));
  }
};

TEST_F(ProcessingSugar, LongDragRaisesTheSpoonOnEveryStepAndTheReleaseLowersItOnce) {
  press(hintTap());
  // Each step lands on a new height, 1.50 up to 1.74, so all 25 count as moves: the order rises
  // from 10 to 260, and the release takes one 10 back, to 250.
  for (int i = 0; i < 25; ++i) moveTo({-3.5f, 1.5f + 0.01f * static_cast<float>(i)});
  EXPECT_EQ(order(), 10 + 25 * 10);
  EXPECT_EQ(sprite("Sugar/MilkP").sortingOrder, 9) << "the hidden stream is not raised";
  expectHint({-0.04f, 0.29f}, 130, {-0.04f, 0.22f});
  EXPECT_NEAR(pos("Sugar").x, -3.5f, 1e-3);
  release();
  EXPECT_EQ(order(), 10 + 24 * 10);
}

TEST_F(ProcessingSugar, SpoonReleasedWithoutATouchGoesBackAndSoDoesTheHint) {
  const Vec2 start = pos("Sugar");
  press(hintTap());
  dragTo({-2.5f, 1.5f}, 6);
  EXPECT_NEAR(pos("Sugar").x, start.x, 1e-5);
  EXPECT_NEAR(pos("Sugar").y, start.y, 1e-5);
  expectHint({-3.81f, -0.31f}, 0, {-3.81f, -0.25f});
}

TEST_F(ProcessingSugar, SpoonPoursOverTheTankAndOpensTheMixer) {
  carryToTank();
  EXPECT_FALSE(hintShown());
  EXPECT_FALSE(colliderOn("Sugar"));
  EXPECT_FALSE(colliderOn("Mixing Tank"));
  const int raised = order();
  sounds();
  release();
  EXPECT_EQ(order(), raised - 10) << "a release after the touch still lowers";
  // Starts at 1 for the frame the release took. The cap of 200 turns a pour that never starts into
  // a failed check instead of a hang.
  int toPour = 1;
  while (!need("Sugar/MilkP").activeSelf() && toPour < 200) {
    frames(1);
    ++toPour;
  }
  EXPECT_NEAR(toPour, 61, 2) << "1 s to the pouring point";
  EXPECT_NEAR(pos("Sugar").x, 0.03f, 1e-3);
  EXPECT_NEAR(pos("Sugar").y, 0.35f, 1e-3);
  // Angles read back from 0 to 360, so a tilt of -24.256 appears as 335.744.
  EXPECT_NEAR(need("Sugar").transform().eulerAngles().z, 360 - 24.256f, 0.01f);
  EXPECT_TRUE(has(soundLog(), "sprinkle play"));
  int shaking = 0;
  while (need("Sugar/MilkP").activeSelf() && shaking < 400) {
    frames(1);
    ++shaking;
  }
  EXPECT_NEAR(shaking, 121, 2) << "2 s of shaking";
  EXPECT_NEAR(pos("Sugar").x, 0.03f, 1e-3) << "eight passes end at the pouring point";
  EXPECT_NEAR(pos("Sugar").y, 0.35f, 1e-3);
  EXPECT_TRUE(has(soundLog(), "sprinkle stop"));
  EXPECT_FALSE(colliderOn("Mixer"));
  // The mixer is still closed when the shaking ends and opens only after the 1 s way back; the
  // extra 0.05 s is three frames of slack.
  seconds(1.05f);
  EXPECT_NEAR(pos("Sugar").x, -4.35f, 1e-3);
  EXPECT_NEAR(pos("Sugar").y, 0.28f, 1e-3);
  EXPECT_NEAR(need("Sugar").transform().eulerAngles().z, 0, 0.01f);
  EXPECT_TRUE(has(soundLog(), "praise play"));
  EXPECT_TRUE(colliderOn("Mixer"));
  EXPECT_TRUE(colliderOn("Mixing Tank"));
  expectHint({0.04f, 1.08f}, 0, {0.04f, 1.13f});
  expectUnderHint("Mixer");
}

TEST_F(ProcessingSugar, ReceivingSideRunsThePourWithoutSoundsOrHint) {
  need("Sugar").get<SugarDrag>()->setEnabled(false);  // only the receiving side pours here
  SceneObject& bowl = e().createObject("Receiving Bowl");
  bowl.transform().setPosition({-6, 5, 0});
  bowl.add<Body>()->gravityScale = 0;
  bowl.add<BoxCollider>()->isTrigger = true;
  bowl.add<BowlTrigger>()->sugar = &need("Sugar");
  frames(1);
  sounds();
  Indicator::hideTheHint();
  bowl.transform().setPosition({-3.81f, 0.05f, 0});  // the spoon touches it
  frames(1);
  // One frame of contact is enough; taking the bowl away keeps it clear of the spoon when its box
  // comes on again.
  bowl.transform().setPosition({-6, 5, 0});
  EXPECT_FALSE(colliderOn("Sugar")) << "the touched object's box is switched off";
  seconds(1.05f);
  EXPECT_TRUE(need("Sugar/MilkP").activeSelf());
  EXPECT_NEAR(need("Sugar").transform().eulerAngles().z, 360 - 24.256f, 0.01f);
  // With the 1.05 s above this makes 4.1 s: 1 s to the pouring point, 2 s of shaking, 1 s back,
  // and some slack.
  seconds(3.05f);
  EXPECT_NEAR(pos("Sugar").x, -4.35f, 1e-3);
  EXPECT_NEAR(pos("Sugar").y, 0.28f, 1e-3);
  EXPECT_FALSE(need("Sugar/MilkP").activeSelf());
  EXPECT_TRUE(colliderOn("Sugar")) << "switched on again at the end";
  for (auto& l : soundLog()) ADD_FAILURE() << "sound: " << l;
  EXPECT_FALSE(hintShown());
  EXPECT_FALSE(colliderOn("Mixer"));
}

class ProcessingMixer : public ProcessingTest {
 protected:
  void SetUp() override {
    ProcessingTest::SetUp();
    openStation();
    need("Mixer").get<Collider>()->setEnabled(true);  // the sugar pour's end opens it
    Indicator::pointTheHint({0.04f, 1.08f}, 0, {0.04f, 1.13f});
  }
  bool stirring() { return need("Mixer/5").get<AnimationPlayer>()->enabled(); }
};

TEST_F(ProcessingMixer, StirsForFiveAndAHalfSecondsThenOpensFire) {
  sounds();
  press(hintTap());
  EXPECT_FALSE(colliderOn("Mixer"));
  EXPECT_TRUE(hintShown());
  release();
  EXPECT_FALSE(hintShown()) << "hidden at the release";
  // Starts at 2 because the press and the release each took a frame.
  int down = 2;
  while (!stirring() && down < 200) {
    frames(1);
    ++down;
  }
  EXPECT_NEAR(down, 61, 2) << "1 s down";
  EXPECT_NEAR(pos("Mixer").y, 0.4f, 1e-4);
  EXPECT_TRUE(has(soundLog(), "stir play"));
  int stir = 0;
  while (!colliderOn("Control/Fire") && stir < 600) {
    frames(1);
    ++stir;
    // The frame that opens the fire also brings the hint back, so that last frame is left out of
    // the check.
    if (!colliderOn("Control/Fire")) {
      ASSERT_FALSE(hintShown()) << "the hint comes back only at the end";
    }
  }
  EXPECT_NEAR(stir, 60 * 4.6, 3) << "4 s of stirring and 0.6 s up";
  EXPECT_NEAR(pos("Mixer").y, 1.42f, 1e-3);
  EXPECT_FALSE(stirring());
  EXPECT_FALSE(colliderOn("Mixer"));
  EXPECT_TRUE(colliderOn("Control/Fire"));
  const auto log = soundLog();
  EXPECT_TRUE(has(log, "stir stop"));
  EXPECT_TRUE(has(log, "praise play"));
  expectHint({-2.91f, -2.45f}, 0, {-2.91f, -2.4f});
  expectUnderHint("Control/Fire");
}

TEST(ProcessingMixerStart, HidesTheBanner) {
  registerGameScripts();
  // Script state is static and outlives an engine, so it is reset before and after to keep this
  // test and its neighbours apart.
  ScriptRegistry::instance().resetAllState();
  EngineConfig cfg;
  cfg.dataDirs = {FIZZ_SOURCE_DIR, std::string(FIZZ_BINARY_DIR) + "/generated"};
  Engine engine(cfg);
  ASSERT_TRUE(engine.loadProject());
  SceneObject& ads = engine.createObject("MobAdsNetwork");
  ads.add<MobAdsNetwork>();
  auto banner = std::make_shared<FakeBanner>();
  // Set before the scene loads, because the first step runs the start handlers and the hide has to
  // reach this fake.
  MobAdsNetwork::bannerView = banner;
  ASSERT_TRUE(engine.loadSceneNow("Processing"));
  engine.step(1.0f / 60);
  EXPECT_EQ(banner->hidden, 1);
  ScriptRegistry::instance().resetAllState();
}

}  // namespace
}  // namespace fizz::test
