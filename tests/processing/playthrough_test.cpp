// A whole play of the station for each flavour, pressing and dragging only
// where the hint points (the cola ingredients after the first are taken from
// the shelves, where the hint does not point), ending with the completion
// button pressed.
#include "processing/processing_support.h"
#include "shell/states.h"

namespace fizz::test {
namespace {

class ProcessingPlay : public ProcessingTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(ProcessingPlay, WholeStationEndsWithTheCompletionButton) {
  const std::string choice = GetParam();
  openStation();
  ASSERT_NO_FATAL_FAILURE(chooseAndOpen(choice));
  EXPECT_NEAR(cameraX(), 9.58f, 1e-4);
  if (choice == "vanilla") {
    ASSERT_NO_FATAL_FAILURE(playColaGame());
  } else {
    ASSERT_NO_FATAL_FAILURE(playFruitGame());
  }
  EXPECT_NEAR(cameraX(), 0, 1e-4);
  EXPECT_EQ(CreateFlavor::dup, nullptr) << "the copy is gone";
  ASSERT_NO_FATAL_FAILURE(playAfterMiniGame());

  SceneObject& next = need("Next Button");
  ASSERT_TRUE(next.activeInHierarchy());
  EXPECT_TRUE(need("Celebration").activeSelf());
  EXPECT_FALSE(states::labelling1);
  tap(pos("Next Button"));
  EXPECT_TRUE(states::labelling1);
  EXPECT_FALSE(hintShown());
  frames(3);
  EXPECT_EQ(e().sceneName(), "LoadingScene");
  for (auto& line : logLines()) ADD_FAILURE() << "log: " << line;
}

INSTANTIATE_TEST_SUITE_P(ProcessingEveryFlavour, ProcessingPlay,
                         ::testing::Values("Apple", "Orange", "Grapes", "vanilla"),
                         [](const auto& flavour) { return std::string(flavour.param); });

}  // namespace
}  // namespace fizz::test
