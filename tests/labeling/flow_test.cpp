// The Labeling station in the game's flow: its completion button keeps the
// decorated rack and opens "bottleFilling"; a new visit replaces the kept
// rack with the scene's fresh one; leaving half-way never leaves the next
// visit stuck.
#include "labeling/labeling_support.h"
#include "shell/NextScene.h"
#include "shell/states.h"

namespace fizz::test {
namespace {

class LabelingFlow : public LabelingTest {
 protected:
  // Plays the station to its end by the hint and presses the completion button.
  void playAndComplete() {
    openStation();
    openBoard();
    design(1, 2, 3);
    run();
    run();
    run();
    tap(pos("Next Button"));
  }
};

TEST_F(LabelingFlow, CompletingKeepsTheDecoratedRackAndOpensBottleFilling) {
  playAndComplete();
  SceneObject* rack = find("Bottles");
  ASSERT_NE(rack, nullptr);
  EXPECT_EQ(NextScene::bottlesDuplicate.get(), rack);
  EXPECT_TRUE(states::bottlefilling1);
  seconds(0.2f);
  EXPECT_EQ(e().sceneName(), "LoadingScene");
  ASSERT_EQ(NextScene::bottlesDuplicate.get(), rack) << "the rack survived the load";
  EXPECT_EQ(shownOn(2, 4), "Sticker 1 Label 2 Fruit 3 ");
  EXPECT_NEAR(rack->transform().position().x, 9.12f, 1e-4);
}

TEST_F(LabelingFlow, ReplayingDestroysTheKeptRackAndCompletingKeepsTheNewOne) {
  playAndComplete();
  seconds(0.2f);
  Handle<SceneObject> first = NextScene::bottlesDuplicate;
  ASSERT_TRUE(first);
  playAndComplete();  // loads "Labeling" again
  EXPECT_TRUE(first == nullptr) << "the old rack was destroyed at the start";
  ASSERT_TRUE(NextScene::bottlesDuplicate);
  EXPECT_EQ(NextScene::bottlesDuplicate.get(), find("Bottles"));
  int racks = 0;
  for (auto& root : e().roots()) racks += root->name() == "Bottles";
  EXPECT_EQ(racks, 1);
}

TEST_F(LabelingFlow, LeavingAtAnyStepAndComingBackStartsAfresh) {
  // Leave with the board open and a sticker on it, then with a run under way.
  openStation();
  openBoard();
  place("Sticker", 1);
  load("LevelSelection");
  frames(2);
  openStation();
  EXPECT_FALSE(LabelMachineMiniGame::stickerFirst);
  EXPECT_EQ(CounterLabellingMiniGame::counter, 0);
  EXPECT_FALSE(CounterLabellingMiniGame::sticker11);
  EXPECT_NEAR(cameraX(), 0, 1e-4);
  openBoard();
  design(2, 2, 2);
  tapHint("Switch/Off");
  seconds(3);
  load("LevelSelection");
  frames(2);
  openStation();
  expectUnderHint("Lebal Machine");
  openBoard();
  design(4, 4, 4);
  run();
  EXPECT_EQ(shownOn(0, 1), "Sticker 4 Label 4 Fruit 4 ");
  EXPECT_NEAR(pos3("Bottles").x, 3.04f, 1e-4);
}

}  // namespace
}  // namespace fizz::test
