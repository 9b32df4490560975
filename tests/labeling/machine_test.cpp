// The label machine: its three runs over the three bottle sets, the designs
// they show, the rack's slides, the end of the station, and the machine's
// locks (before the board was opened, during a run, after the third run).
#include "labeling/labeling_support.h"
#include "shell/Sound.h"

namespace fizz::test {
namespace {

// Drives the machine through the fixture's design and run helpers, then reads the outcome from the
// rack's decorations, the head and rack positions and the two switch objects. SetUp leaves the
// station freshly opened with the board still shut, so a test that wants a run calls openBoard
// first. The chosen designs are static flags that each run reads. The waits add up the machine's
// step times, so a changed step length means changing the sums here as well as kRun.
class LabelingMachine : public LabelingTest {
 protected:
  void SetUp() override {
    LabelingTest::SetUp();
    openStation();
  }
  float rackX() { return pos3("Bottles").x; }
  float headY() { return pos3("Label Head").y; }
};

TEST_F(LabelingMachine, DecorationReferencesFollowTheNamingRule) {
  TurnOnMachine& m = machine();
  static const char* const kinds[] = {"sticker", "label", "fruit"};
  static const char* const objectKinds[] = {"Sticker", "Label", "Fruit"};
  const ClassDesc& desc = m.classDesc();
  for (int run = 1; run <= 3; ++run)
    for (int k = 0; k < 3; ++k)
      for (int d = 1; d <= 4; ++d)
        for (int b = 1; b <= 4; ++b) {
          // The design digit is repeated once per run and the bottle number follows: sticker
          // design 3 in run 2 on bottle 1 gives "sticker331".
          const std::string name = kinds[k] + std::string(static_cast<std::size_t>(run), char('0' + d)) +
                                   std::to_string(b);
          EXPECT_EQ(TurnOnMachine::decorationName(k, d, run, b), name);
          ASSERT_NE(desc.field(name), nullptr) << name;
          // Runs count from 1 and the helper's sets from 0, hence run - 1.
          EXPECT_EQ(m.decoration(k, d, run, b).get(), &decoration(run - 1, b, objectKinds[k], d)) << name;
        }
}

TEST_F(LabelingMachine, ThePressDoesNothingBeforeTheBoardWasOpened) {
  sounds();
  // Calls press directly, so the machine's own lock is tested and not whether a tap reaches the
  // switch.
  machine().press();
  seconds(2);
  EXPECT_NEAR(headY(), 2.8f, 1e-4);
  EXPECT_TRUE(need("Switch/Off").activeSelf());
  EXPECT_TRUE(soundLog().empty() || !has(soundLog(), "label_machine play"));
}

TEST_F(LabelingMachine, ThreeRunsLabelTheThreeSetsAndSlideTheRackOneSetEach) {
  openBoard();
  design(3, 2, 4);
  const float slides[] = {3.04f, 6.08f, 9.12f};
  for (int r = 0; r < 3; ++r) {
    SCOPED_TRACE("run " + std::to_string(r + 1));
    sounds();
    tapHint("Switch/Off");
    EXPECT_FALSE(hintShown());
    EXPECT_FALSE(need("Switch/Off").activeSelf());
    EXPECT_TRUE(need("Switch/On").activeSelf());
    EXPECT_FALSE(colliderOn("Lebal Machine"));
    EXPECT_TRUE(has(soundLog(), "label_machine play"));
    // 2.51 s into the run: the head is down, has shuttled and pressed, and the 2 s shake has just
    // begun.
    seconds(1.0f + 1.26f + 0.2f + 0.05f);
    EXPECT_NEAR(pos3("Label Head").x, 0, 0.2f);
    EXPECT_TRUE(shownOn(r, 1).empty()) << "nothing shows before the shake ends";
    // Now at 4.51 s, just past the end of the shake at 4.46 s, when the decorations appear.
    seconds(2.0f);
    for (int b = 1; b <= 4; ++b) EXPECT_EQ(shownOn(r, b), "Sticker 3 Label 2 Fruit 4 ") << "bottle " << b;
    // After the last run there is no next set; index 3 would read past the helper's table of sets.
    if (r < 2) {
      EXPECT_TRUE(shownOn(r + 1, 1).empty()) << "the next set waits for its run";
    }
    // At 7.56 s the head has finished at 7.46 s; the slide that ends at 8.46 s is still under way.
    seconds(3.05f);
    EXPECT_NEAR(headY(), 2.8f, 1e-3);
    seconds(1.05f);
    EXPECT_NEAR(rackX(), slides[r], 1e-4);
    EXPECT_NEAR(pos3("Table Lines").x, slides[r], 1e-4);
    EXPECT_EQ(machine().i, r + 1);
    EXPECT_TRUE(need("Switch/Off").activeSelf());
    EXPECT_FALSE(need("Switch/On").activeSelf());
  }
}

TEST_F(LabelingMachine, TheThirdRunEndsTheStationBeforeTheHeadRises) {
  openBoard();
  design(1, 1, 1);
  run();
  run();
  EXPECT_FALSE(need("Next Button").activeSelf());
  sounds();
  tapHint("Switch/Off");
  seconds(4.46f + 0.05f);  // down, shuttle, press, shake: the designs are shown
  EXPECT_EQ(shownOn(2, 4), "Sticker 1 Label 1 Fruit 1 ");
  EXPECT_TRUE(need("Next Button").activeInHierarchy());
  EXPECT_TRUE(need("Celebration").activeInHierarchy());
  EXPECT_TRUE(has(soundLog(), "success play"));
  EXPECT_FALSE(hintShown());
  EXPECT_LT(headY(), 0.5f) << "the head is still down";
  // Two slides of 3.04 so far; the third has not started.
  EXPECT_NEAR(rackX(), 6.08f, 1e-4);
  // Brings the total to 8.61 s, past the whole 8.46 s run.
  seconds(4.1f);
  EXPECT_NEAR(rackX(), 9.12f, 1e-4) << "the rack still slides to where the packing layout expects it";
  EXPECT_EQ(machine().i, 3);
  EXPECT_FALSE(hintShown());
  EXPECT_FALSE(colliderOn("Lebal Machine"));
  EXPECT_FALSE(colliderOn("Switch/Off"));
  EXPECT_TRUE(need("Switch/Off").activeSelf()) << "shown switched off, untouchable";
  // Neither the switch nor the design button answers any more.
  tap({0.947f, 0.8f});
  tap({-0.345f, 0.8f});
  seconds(1);
  EXPECT_NEAR(headY(), 2.8f, 1e-3);
  // A null duplicate shows that the tap on the design button opened no new board.
  EXPECT_TRUE(LabelMachineMiniGame::duplicate == nullptr);
}

TEST_F(LabelingMachine, TheSwitchWorksOnceTheBoardIsOpenAndReadsTheFlagsAtEachRun) {
  openBoard();
  place("Sticker", 2);  // the board is still open: no label, no fruit mark yet
  machine().press();
  seconds(kRun + 0.1f);
  for (int b = 1; b <= 4; ++b) EXPECT_EQ(shownOn(0, b), "Sticker 2 ");
  // A label chosen between two runs shows from the next run on.
  place("Label", 1);
  machine().press();
  seconds(kRun + 0.1f);
  EXPECT_EQ(shownOn(0, 1), "Sticker 2 ") << "the first set keeps what its run showed";
  for (int b = 1; b <= 4; ++b) EXPECT_EQ(shownOn(1, b), "Sticker 2 Label 1 ");
}

TEST_F(LabelingMachine, SeveralChosenDesignsOfAKindAllShowAndNoneShowsNothing) {
  openBoard();
  // The flags are set without dragging any piece. No label or fruit flag is set, so those kinds
  // add nothing to the expected text.
  CounterLabellingMiniGame::sticker11 = true;
  CounterLabellingMiniGame::sticker44 = true;
  machine().press();
  seconds(kRun + 0.1f);
  EXPECT_EQ(shownOn(0, 3), "Sticker 1 Sticker 4 ");
}

TEST_F(LabelingMachine, TheHeadShuttlesToTheMiddleFromWhereverItStood) {
  openBoard();
  need("Label Head").transform().setPosition({1.5f, 2.8f, 0});
  machine().press();
  // One second down and 1.26 s of shuttle, with 0.02 s to spare, so the head is read before the
  // 0.2 s press is over.
  seconds(1.0f + 1.26f + 0.02f);
  EXPECT_NEAR(pos3("Label Head").x, 0, 1e-3);
}

}  // namespace
}  // namespace fizz::test
