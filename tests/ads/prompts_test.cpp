// The main menu's consent and privacy panels, the policy page, the rate-us
// pop-up and the exit pop-up, driven through the scene's own buttons.
#include <gtest/gtest.h>

#include "ads/ConcentAndPolicy.h"
#include "ads/ExitPopUp.h"
#include "ads/ParentGate.h"
#include "ads/PrivacyPolicy.h"
#include "ads/RateUsScript.h"
#include "ads_support.h"
#include "engine/ui.h"

namespace fizz::test {
namespace {

// Clicks go through real touch input, so a button must be live and on screen to answer. Where a
// panel is already hidden, the tests call the script's method directly through consent() or
// need().
class Prompts : public AdsTest {
 protected:
  // Starts the main menu (its start handlers run in the first frame).
  void menu() {
    load("Main Menu");
    frames(2);
  }
  // Clicks a UI button through the real input path (screen point of its rect).
  void click(const std::string& path) {
    SceneObject& o = need(path);
    // A failed ASSERT in a helper returns from the helper only. The calling test goes on with the
    // failure recorded and without the click.
    ASSERT_TRUE(o.activeInHierarchy()) << path;
    const Rect r = o.get<UiRect>()->canvasRect();
    const Viewport vp = e().viewport();
    // One scale serves both axes, and the viewport's corner is added after scaling. With a scale
    // of 0.5, a viewport starting at x 10 and a button at x 100, 50 wide, the press lands at 10 +
    // 125 * 0.5 = 72.5.
    const float s = vp.width / kCanvasWidth;
    const Vec2 p{vp.x + (r.x + r.w / 2) * s, vp.y + (r.y + r.h / 2) * s};
    // Press and release each get a step of their own, so the engine sees them in two separate
    // frames.
    e().input().pointerDown(p);
    e().step(1.0f / 60);
    e().input().pointerUp(p);
    e().step(1.0f / 60);
  }
  bool shown(const std::string& path) { return need(path).activeInHierarchy(); }
  ConcentAndPolicy& consent() { return *need("Consent").get<ConcentAndPolicy>(); }
  static constexpr const char* kPanel = "Prompts/Privacy Panel";
  static constexpr const char* kOkay = "Prompts/Privacy Panel/Card/Okay";
};

TEST_F(Prompts, FirstRunShowsThePrivacyPanelAndLoadsNoAdUntilItIsConfirmed) {
  menu();
  // The fallback of -1 tells a missing key from a stored 0 or 1.
  EXPECT_EQ(settings().getInt("ConsentSet", -1), 1) << "a fresh install stores consent at the first start";
  EXPECT_TRUE(shown(kPanel));
  // Twice the 1.5 s in which the ads start after a confirmation below, so a start that was merely
  // delayed would show up here.
  seconds(3);
  EXPECT_EQ(net().initializations(), 0);
  EXPECT_TRUE(net().requests().empty());

  click(kOkay);
  EXPECT_FALSE(shown(kPanel));
  EXPECT_EQ(settings().getInt("PrivacyPanelShownOnce"), 1);
  seconds(1.5f);
  EXPECT_TRUE(facade().initialized);
  // Without this guard the loop below would pass on an empty list.
  ASSERT_FALSE(net().requests().empty());
  for (auto& r : net().requests()) EXPECT_EQ(r.request.extras.count("npa"), 0u) << "personalised";
  EXPECT_TRUE(net().bannerShown());
}

TEST_F(Prompts, ConfirmingTwiceOnlyShowsTheBannerAgainAndReopeningHidesIt) {
  menu();
  click(kOkay);
  seconds(1.5f);
  click("Prompts/Privacy Button");  // reopens the panel, after the parent gate: the banner hides
  ASSERT_TRUE(ParentGate::instance->isOpen());
  // Passes the gate without typing its code on the keypad; what the gate was asked to do,
  // reopening the panel, then happens.
  ParentGate::instance->passForTests();
  EXPECT_TRUE(shown(kPanel));
  EXPECT_FALSE(net().bannerShown());
  click(kOkay);
  EXPECT_TRUE(net().bannerShown());
  // Called directly because the panel is closed by now and click() needs a live button.
  consent().PrivacyOkay();  // a second confirmation: only the banner again
  seconds(1);
  EXPECT_EQ(net().initializations(), 1);
  // Still the single banner request of the first confirmation: hiding and showing the banner
  // reuses the loaded one.
  EXPECT_EQ(requestsOf(AdKind::Banner).size(), 1u);
}

TEST_F(Prompts, LaterStartsInitializeAtOnceAndOnlyAStoredOneCountsAsConfirmed) {
  struct Case {
    int stored;
    bool confirmed;
  };
  // Only the stored 1 hides the panel and starts the ads; 2 and 0 both leave the panel up and the
  // ads off, so a test for "not zero" would fail here.
  for (Case c : {Case{1, true}, Case{2, false}, Case{0, false}}) {
    // GoogleTest has already run SetUp once and runs TearDown after the body, so this order keeps
    // the pairs balanced while giving each case a fresh fixture.
    TearDown();
    SetUp();
    settings().setInt("PrivacyPanelShownOnce", c.stored);
    menu();
    seconds(1.5f);
    EXPECT_EQ(shown(kPanel), !c.confirmed) << c.stored;
    EXPECT_EQ(facade().initialized, c.confirmed) << c.stored;
  }
}

TEST_F(Prompts, AStoredDeclineSurvivesLaterStartsAndEveryRequestAsksForNonPersonalisedAds) {
  menu();
  click("Prompts/Privacy Panel/Card/Consent Panel/Decline");
  EXPECT_EQ(settings().getInt("ConsentSet"), 0);
  EXPECT_FALSE(shown("Prompts/Privacy Panel/Card/Consent Panel"));
  click(kOkay);
  seconds(1.5f);
  EXPECT_FALSE(net().mediationConsent());

  // The player comes back to the menu, and starts the game again later.
  load("LevelSelection");
  frames(2);
  menu();
  EXPECT_EQ(settings().getInt("ConsentSet"), 0) << "a stored decline is kept";
  // Stands for quitting and starting the game again: the stored settings must outlive it, while
  // the ads are initialized anew from them.
  e().resetProcess();
  menu();
  seconds(1.5f);
  EXPECT_EQ(settings().getInt("ConsentSet"), 0);
  EXPECT_TRUE(facade().initialized);
  EXPECT_FALSE(net().mediationConsent());
  for (auto& r : net().requests()) EXPECT_EQ(r.request.extras.count("npa"), 1u) << adKindName(r.kind);
}

TEST_F(Prompts, AcceptAfterADeclineMakesTheNextRequestsPersonalised) {
  menu();
  click("Prompts/Privacy Panel/Card/Consent Panel/Decline");
  click(kOkay);
  seconds(1.5f);
  // Called directly, since the consent panel hides once an answer is given.
  consent().Accept();
  EXPECT_EQ(settings().getInt("ConsentSet"), 1);
  facade().loadBanner();
  // Only the newest request counts: the earlier ones were made under the decline and carry npa.
  EXPECT_EQ(requestsOf(AdKind::Banner).back().request.extras.count("npa"), 0u);
  EXPECT_EQ(net().initializations(), 1) << "already initialized: not again";
}

TEST_F(Prompts, ThePolicyPageHidesItsListedButtonsWhileOpen) {
  menu();
  PrivacyPolicy& page = *need("Prompts/Policy Page").get<PrivacyPolicy>();
  page.OnEnablePolicy();  // an empty list: only the page
  EXPECT_TRUE(shown("Prompts/Policy Page"));
  page.OnDisablePolicy();
  EXPECT_FALSE(shown("Prompts/Policy Page"));

  // The list holds plain pointers into the loaded scene, so it must be filled again after a load.
  page.arrayOfButtonsToHide = {&need("Canvas/Play Button")};
  click("Prompts/Privacy Panel/Card/Policy Button");
  EXPECT_TRUE(shown("Prompts/Policy Page"));
  EXPECT_FALSE(shown("Canvas/Play Button"));
  click("Prompts/Policy Page/Sheet/Close");
  EXPECT_FALSE(shown("Prompts/Policy Page"));
  EXPECT_TRUE(shown("Canvas/Play Button"));
}

// --- Rate-us ------------------------------------------------------------------------

class RateUs : public Prompts {
 protected:
  // Starts the menu `starts` times; the starts (from 1) on which the pop-up came.
  std::vector<int> offers(int starts) {
    std::vector<int> out;
    // Counts from 1 so that the result lists start numbers, not indexes.
    for (int i = 1; i <= starts; ++i) {
      menu();
      // The offer comes about half a second after the start, so the wait must outlast that.
      seconds(0.6f);
      if (shown("Prompts/Rate Us Pop Up")) {
        out.push_back(i);
        EXPECT_EQ(e().time().timeScale, 0) << "time stands still while it shows";
        // Later stores no rating, so further offers can follow in the same run.
        click("Prompts/Rate Us Pop Up/Later");
        EXPECT_EQ(e().time().timeScale, 1);
        EXPECT_FALSE(shown("Prompts/Rate Us Pop Up"));
      }
    }
    return out;
  }
  RateUsScript& script() { return *need("Rate Us").get<RateUsScript>(); }
};

// The pop-up's pause, and the gate's over it, end with the scene: a load
// while they show (a driver load, a replayed recording) starts the next
// scene with time running.
TEST_F(RateUs, ItsPauseEndsWithItsScene) {
  for (const bool gate : {false, true}) {
    TearDown();
    SetUp();
    for (int i = 1; i <= 5; ++i) menu();
    seconds(0.6f);
    ASSERT_TRUE(shown("Prompts/Rate Us Pop Up"));
    // Rate opens the parent gate on top of the pop-up, adding a second pause holder: 1 becomes 2.
    if (gate) click("Prompts/Rate Us Pop Up/Rate");
    EXPECT_EQ(e().time().timeScale, 0);
    EXPECT_EQ(e().pauseHolders(), gate ? 2u : 1u);
    load("LevelSelection");
    // The load must release both holders; one left over would keep the next scene frozen.
    EXPECT_EQ(e().pauseHolders(), 0u) << "gate " << gate;
    EXPECT_EQ(e().time().timeScale, 1) << "gate " << gate;
    frames(1);
    EXPECT_GT(e().time().deltaTime, 0) << "gate " << gate;
  }
}

// The offers fall on 5, 5 + 4 = 9 and 9 + 4 = 13; the next would be 17, beyond the 14 starts.
TEST_F(RateUs, OfferedOnTheFifthStartThenEveryFourth) { EXPECT_EQ(offers(14), (std::vector<int>{5, 9, 13})); }

TEST_F(RateUs, NeverOfferedWhenNotCountedRatedOfflineOrWithNoPeriod) {
  struct Case {
    const char* why;
    std::function<void(Engine&)> arrange;
  };
  // Each case changes one condition. Ten starts would otherwise bring two offers, on 5 and 9.
  const Case cases[] = {
      {"not counted", [](Engine& e) { e.findPath("Rate Us")->get<RateUsScript>()->isCounterBased = false; }},
      {"rated", [](Engine& e) { e.settings().setInt("IsWeRated", 1); }},
      {"rated, any value but 0", [](Engine& e) { e.settings().setInt("IsWeRated", -3); }},
      {"offline", [](Engine& e) { dynamic_cast<RecordingServices&>(e.services()).reachable = false; }},
      {"period 0", [](Engine& e) { e.findPath("Rate Us")->get<RateUsScript>()->afterHowMuchIteration = 0; }},
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    int offered = 0;
    for (int i = 1; i <= 10; ++i) {
      load("Main Menu");
      // Must run between the load and the first frame, in which the start handlers run, so menu()
      // can't be used. It is repeated on each start because the load builds the scene's script
      // anew.
      c.arrange(e());
      frames(2);
      seconds(0.6f);
      offered += shown("Prompts/Rate Us Pop Up");
    }
    EXPECT_EQ(offered, 0) << c.why;
  }
}

TEST_F(RateUs, AnOfflineOfferIsSkippedAndTheNextComesAFullPeriodLater) {
  for (int i = 1; i <= 4; ++i) menu();
  services().reachable = false;
  menu();  // the 5th start: skipped
  EXPECT_FALSE(shown("Prompts/Rate Us Pop Up"));
  services().reachable = true;
  std::vector<int> at;
  for (int i = 6; i <= 9; ++i) {
    menu();
    seconds(0.6f);
    if (shown("Prompts/Rate Us Pop Up")) at.push_back(i);
  }
  // The skipped offer still uses up its turn: the next comes on 5 + 4 = 9, not on 6 when the store
  // can be reached again.
  EXPECT_EQ(at, std::vector<int>{9});
}

TEST_F(RateUs, RatingStoresTheAnswerOpensTheStoreAndTimeRunsAgain) {
  for (int i = 1; i <= 5; ++i) menu();
  seconds(0.6f);
  ASSERT_TRUE(shown("Prompts/Rate Us Pop Up"));
  // An object the menu moves; its x shows whether scene time really stands still over the next
  // second of frames.
  const float x = need("Navigation").transform().position().x;
  seconds(1);  // time stands still: nothing moves, the dimming stays
  EXPECT_EQ(need("Navigation").transform().position().x, x);
  click("Prompts/Rate Us Pop Up/Rate");
  // Rate alone does not finish the rating: the answer is checked, and the store opened, after the
  // gate is passed.
  ASSERT_TRUE(ParentGate::instance->isOpen());
  ParentGate::instance->passForTests();
  EXPECT_EQ(e().time().timeScale, 1);
  EXPECT_EQ(settings().getInt("IsWeRated"), 1);
  ASSERT_EQ(services().opened.size(), 1u);
  EXPECT_EQ(services().opened[0], "market://details?id=org.fizzworks.Fizzworks");
  EXPECT_FALSE(shown("Prompts/Rate Us Pop Up"));
  seconds(0.6f);
  EXPECT_FLOAT_EQ(need("Prompts/Rate Dim").get<UiImage>()->color.a, 0) << "the dimming fades out";
  // A fully transparent image that still caught touches would block the menu's buttons beneath it.
  EXPECT_FALSE(need("Prompts/Rate Dim").get<UiImage>()->catchesTouches);
}

// --- Exit ---------------------------------------------------------------------------

TEST_F(Prompts, TheBackKeyOpensTheExitPopUpOncePerPressAndNoClosesIt) {
  menu();
  click(kOkay);
  // The log line is counted over all three presses, so a pop-up opened again on top of itself
  // would give more than 1.
  for (int i = 0; i < 3; ++i) {  // pressed again while it is open: still one
    e().input().backKey();
    frames(2);
  }
  EXPECT_EQ(countLine("Exit Button Pressed"), 1);
  EXPECT_TRUE(shown("Prompts/Exit Pop Up"));
  EXPECT_TRUE(shown("Prompts/Exit Dim"));
  EXPECT_FALSE(shown("Canvas/Play Button"));
  EXPECT_FALSE(shown("Prompts/Privacy Button"));
  sounds();
  click("Prompts/Exit Pop Up/No");
  EXPECT_FALSE(shown("Prompts/Exit Pop Up"));
  EXPECT_FALSE(shown("Prompts/Exit Dim"));
  EXPECT_TRUE(shown("Canvas/Play Button"));
  bool clicked = false;
  for (auto& s : sounds()) clicked |= s.action == "once" && s.clip == "click";
  EXPECT_TRUE(clicked);
  EXPECT_EQ(services().quitCalls, 0);

  // After No the back key must work again, so the pop-up is opened a second time before Yes is
  // tried.
  e().input().backKey();
  frames(2);
  click("Prompts/Exit Pop Up/Yes");
  EXPECT_EQ(services().quitCalls, 1);
}

TEST_F(Prompts, TheBackKeyOpensNothingWhileThePolicyPageIsOpen) {
  menu();
  click("Prompts/Privacy Panel/Card/Policy Button");
  e().input().backKey();
  frames(2);
  // The missing log line shows that the key press was ignored, not that a pop-up opened and closed
  // again.
  EXPECT_EQ(countLine("Exit Button Pressed"), 0);
  EXPECT_FALSE(shown("Prompts/Exit Pop Up"));
}

}  // namespace
}  // namespace fizz::test
