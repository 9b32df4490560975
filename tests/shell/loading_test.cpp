// The loading screen: its label over a visit, the interstitial at 80 %, the
// overfilling frame, the request one frame after the bar is full, and the
// scene numbers.
#include <gtest/gtest.h>

#include "shell/GameManager.h"
#include "shell/LoadingScene.h"
#include "shell/ScreenFader.h"
#include "shell_support.h"

namespace fizz::test {
namespace {

// Follows the loading screen frame by frame. A visit is set up through static state, namely the
// target scene's number, the button number and the armed flag, which must be in place before the
// screen loads. At the default frame length the bar gains 1 % per frame: an armed visit asks for
// its interstitial at frame 80, the bar is full at frame 100, frame 101 requests the scene and
// frame 102 shows it. Reading the log also empties it, so each count covers only what was logged
// since the last read.
const char* const kRequestLine = ".....................Loading The Desired Scene.....................";

class ShellLoading : public ShellTest {
 protected:
  // The loading screen with the ad facade of the main menu kept alive.
  void visit(int sceneNumber, int selectionButton, bool armed) {
    // The main menu brings the ad facade, which then lives on into the loading screen. Without it
    // the interstitial would have nothing to go through.
    load("Main Menu");
    frames(1);
    GameManager::Instance().selectionButton = selectionButton;
    GameManager::Instance().adStatusCheck = armed;
    LoadingScene::SceneNumber = sceneNumber;
    load("LoadingScene");
    logLines();
  }
  LoadingScene& screen() { return *need("Loading Screen").get<LoadingScene>(); }
  std::string labelOf(const char* prefix, int n) { return prefix + std::to_string(n) + "%"; }
};

TEST_F(ShellLoading, LabelCountsUpWithTheAdPrefixUntil80OnAnArmedVisit) {
  for (bool armed : {true, false}) {
    SCOPED_TRACE(armed ? "armed" : "unarmed");
    visit(1, 1, armed);
    std::vector<std::string> shown;
    // The limit of 200 ends the loop if the bar never fills, and the comparison below then fails
    // instead of the test hanging.
    while (!screen().barFilled && shown.size() < 200) {
      frames(1);
      shown.push_back(label());
    }
    std::vector<std::string> expected;
    // An armed visit reads "Loading Ad: 79%" and then "Loading: 80%", because the prefix changes
    // in the same frame that reaches 80. With the repeated 100 % the list holds 101 labels.
    for (int n = 1; n <= 100; ++n) expected.push_back(labelOf(armed && n < 80 ? "Loading Ad: " : "Loading: ", n));
    expected.push_back("Loading: 100%");  // the frame that requests the scene
    EXPECT_EQ(shown, expected);
  }
}

TEST_F(ShellLoading, InterstitialIsAskedForAt80PercentOnlyForOneThreeAndFive) {
  struct Case {
    int selectionButton;
    const char* line;  // nullptr: no interstitial
  } cases[] = {{0, nullptr}, {1, "interstitial one"},   {2, nullptr}, {3, "interstitial two"},
               {4, nullptr}, {5, "interstitial three"}, {6, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.selectionButton);
    visit(1, c.selectionButton, true);
    auto ad = installInterstitial();
    // Stops one frame short of the threshold, so that the single frame after it isolates what
    // happens at 80 %.
    frames(79);
    EXPECT_EQ(ad->shown, 0);
    EXPECT_EQ(label(), "Loading Ad: 79%");
    frames(1);  // the fill reaches 0.8
    EXPECT_FALSE(GameManager::Instance().adStatusCheck) << "cleared whatever the number";
    EXPECT_EQ(label(), "Loading: 80%");
    EXPECT_EQ(ad->shown, c.line ? 1 : 0);
    std::vector<std::string> lines = logLines();
    frames(120);
    // The first read emptied the log, so the later lines are added to it and the counts below
    // cover the whole visit.
    for (auto& l : logLines()) lines.push_back(l);
    EXPECT_EQ(ad->shown, c.line ? 1 : 0) << "once per visit";
    for (const char* l : {"interstitial one", "interstitial two", "interstitial three"})
      EXPECT_EQ(count(lines, l), c.line && std::string(l) == c.line ? 1 : 0) << l;
    EXPECT_EQ(e().sceneName(), "LevelSelection");
  }
}

TEST_F(ShellLoading, UnarmedVisitShowsNoInterstitialWhateverTheNumber) {
  // Number 3 does ask for an interstitial on an armed visit, so only the cleared flag can hold it
  // back here.
  visit(1, 3, false);
  auto ad = installInterstitial();
  ASSERT_GT(runUntil("LevelSelection"), 0);
  EXPECT_EQ(ad->shown, 0);
  EXPECT_EQ(count(logLines(), "interstitial two"), 0);
}

TEST_F(ShellLoading, InterstitialStillLoadingIsNotShownThenOrLater) {
  visit(1, 1, true);
  auto ad = installInterstitial();
  ad->loaded = false;
  frames(80);
  // The line is logged although no ad appears: the screen asks once, and the request is dropped
  // because the ad is not ready.
  EXPECT_EQ(count(logLines(), "interstitial one"), 1);
  ad->loaded = true;
  ASSERT_GT(runUntil("LevelSelection"), 0);
  EXPECT_EQ(ad->shown, 0);
}

TEST_F(ShellLoading, SecondVisitAfterAnArmedOneShowsNoAd) {
  visit(1, 5, true);
  auto ad = installInterstitial();
  ASSERT_GT(runUntil("LevelSelection"), 0);
  ASSERT_EQ(ad->shown, 1);
  // Nothing arms the flag again here; the first visit cleared it at 80 %.
  LoadingScene::LoadScene(1);
  ASSERT_GT(runUntil("LoadingScene", 3), 0);
  ASSERT_GT(runUntil("LevelSelection"), 0);
  EXPECT_EQ(ad->shown, 1);
}

TEST_F(ShellLoading, OverfillingFrameStopsAtFullAndRequestsInTheNextFrame) {
  visit(1, 1, true);
  auto ad = installInterstitial();
  // The bar needs about 1.67 s to fill, so a frame of 2 s passes both 80 % and 100 % at once. The
  // ad is due in this frame, the scene request only in the next.
  frames(1, 2.0f);
  EXPECT_FLOAT_EQ(need("Canvas/Bar Back/Loading Bar").get<UiImage>()->fillAmount(), 1.0f);
  EXPECT_EQ(ad->shown, 1) << "the 80 % test runs in the overfilling frame";
  EXPECT_EQ(label(), "Loading: 100%");
  EXPECT_FALSE(screen().barFilled);
  EXPECT_EQ(count(logLines(), kRequestLine), 0);
  frames(1);
  EXPECT_TRUE(screen().barFilled);
  EXPECT_EQ(count(logLines(), kRequestLine), 1);
  EXPECT_EQ(ScreenFader::instance->FadingDirection, +1) << "the fader turns to cover the screen";
  frames(1);
  EXPECT_EQ(e().sceneName(), "LevelSelection") << "an asynchronous load, one frame later";
}

TEST_F(ShellLoading, SceneIsRequestedOneFrameAfterTheLabelFirstShows100) {
  visit(1, 0, false);
  int frame = 0;
  while (label() != "Loading: 100%" && frame < 200) {
    frames(1);
    ++frame;
  }
  EXPECT_EQ(frame, 100);
  EXPECT_FALSE(screen().barFilled);
  frames(1);
  EXPECT_TRUE(screen().barFilled);
  EXPECT_EQ(count(logLines(), kRequestLine), 1);
  EXPECT_EQ(e().sceneName(), "LoadingScene");
  frames(1);
  EXPECT_EQ(e().sceneName(), "LevelSelection");
}

TEST_F(ShellLoading, SceneNumbersNameTheScenesAndOthersLeaveThePlayerWaiting) {
  const char* names[] = {"Main Menu",     "LevelSelection", "Processing", "Labeling",
                         "bottleFilling", "Packing",        "Delivery",   "DeliverySubScene"};
  for (int n = 0; n < 8; ++n) EXPECT_STREQ(LoadingScene::sceneName(n), names[n]);
  // Number 2 is checked by name only, in the loop above.
  for (int n : {0, 1, 3, 4, 5, 6, 7}) {
    visit(n, 0, false);
    EXPECT_GT(runUntil(names[n]), 0) << n;
    EXPECT_EQ(LoadingScene::SceneNumber, n) << "kept after the visit";
  }
  // These are the nearest numbers outside 0..7. 300 frames are about three times what the bar
  // needs, which shows that the request is made once and not repeated while the screen stays.
  for (int n : {-1, 8}) {
    visit(n, 0, false);
    frames(300);
    EXPECT_EQ(e().sceneName(), "LoadingScene") << n;
    EXPECT_EQ(count(logLines(), kRequestLine), 1);
  }
}

TEST_F(ShellLoading, LoadSceneStoresTheNumberAndOpensTheLoadingScreenAFrameLater) {
  load("LevelSelection");
  frames(1);
  LoadingScene::LoadScene(7);
  EXPECT_EQ(LoadingScene::SceneNumber, 7);
  // The load is asynchronous: the first frame still ends in the old scene and the second ends in
  // the loading screen.
  frames(1);
  EXPECT_EQ(e().sceneName(), "LevelSelection");
  frames(1);
  EXPECT_EQ(e().sceneName(), "LoadingScene");
}

}  // namespace
}  // namespace fizz::test
