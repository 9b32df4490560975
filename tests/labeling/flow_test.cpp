// The Labeling station in the game's flow: its completion button keeps the
// decorated rack and opens "bottleFilling"; a new visit hides the kept rack
// and only its completion replaces it; leaving half-way never leaves the
// next visit, or a later station, stuck.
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

TEST_F(LabelingFlow, ReplayingHidesTheKeptRackAndOnlyCompletingReplacesIt) {
  playAndComplete();
  seconds(0.2f);
  Handle<SceneObject> first = NextScene::bottlesDuplicate;
  ASSERT_TRUE(first);
  openStation();
  ASSERT_TRUE(first) << "kept while the new visit runs";
  EXPECT_FALSE(first->activeSelf()) << "hidden behind the scene's fresh rack";
  EXPECT_NE(e().find("Bottles"), first.get()) << "the visible rack is the scene's";
  playAndComplete();  // loads "Labeling" again and completes it
  EXPECT_TRUE(first == nullptr) << "the old rack goes once the new one is kept";
  ASSERT_TRUE(NextScene::bottlesDuplicate);
  EXPECT_EQ(NextScene::bottlesDuplicate.get(), find("Bottles"));
  int racks = 0;
  for (auto& root : e().roots()) racks += root->name() == "Bottles";
  EXPECT_EQ(racks, 1);
}

TEST_F(LabelingFlow, AReplayLeftHalfWayKeepsTheFinishedRackForTheNextStation) {
  playAndComplete();
  seconds(0.2f);
  Handle<SceneObject> kept = NextScene::bottlesDuplicate;
  ASSERT_TRUE(kept);
  openStation();
  openBoard();
  design(4, 4, 4);
  e().input().backKey();
  frames(2);
  ASSERT_EQ(e().sceneName(), "LevelSelection");
  ASSERT_TRUE(kept) << "leaving keeps the finished bottles";
  EXPECT_EQ(NextScene::bottlesDuplicate.get(), kept.get());
  load("bottleFilling");
  frames(2);
  EXPECT_EQ(find("Bottles"), kept.get()) << "the filling station lays out the finished rack";
  EXPECT_EQ(shownOn(2, 4), "Sticker 1 Label 2 Fruit 3 ") << "with the designs of the finished visit";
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
