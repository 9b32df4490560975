// Ads by children's rules, driven through the main menu as a family meets it:
// a consent answer changed through the gate and the panel applies at once to
// the ads already loaded; a tapped ad opens only the parent gate; the gate
// waits 30 s after three wrong tries; the banner never shows over a pop-up,
// the policy page or the gate; the menu's fade ends under a stopped time.
#include <gtest/gtest.h>

#include "ads/ConcentAndPolicy.h"
#include "ads/PrivacyPolicy.h"
#include "ads/RateUsScript.h"
#include "ads_support.h"
#include "shell/ScreenFader.h"

namespace fizz::test {
namespace {

class Privacy : public MenuTest {
 public:
  static constexpr const char* kConsent = "Prompts/Privacy Panel/Card/Consent Panel/";
  // The menu with the privacy panel confirmed and the first ads loaded.
  void adsRunning() {
    menu();
    if (live("Prompts/Privacy Panel")) click("Prompts/Privacy Panel/Card/Okay");
    seconds(1.5f);
    ASSERT_TRUE(facade().initialized);
  }
  // The shield, the gate passed on its keypad, the panel open again.
  void reopenThroughTheGate() {
    click("Prompts/Privacy Button");
    ASSERT_TRUE(gate().isOpen());
    answer();
    ASSERT_TRUE(live("Prompts/Privacy Panel"));
  }
  const AdRequestRecord& last(AdKind kind) {
    last_ = requestsOf(kind);
    return last_.back();
  }
  std::vector<AdRequestRecord> last_;
};

TEST_F(Privacy, AChangedAnswerAppliesAtOnceToTheNetworkAndToTheAdsAlreadyLoaded) {
  struct Case {
    const char* button;
    int stored;  // the answer the ads were loaded under
    bool personalisedAfter;
  };
  for (const Case c : {Case{"Decline", 1, false}, Case{"Accept", 0, true}}) {
    TearDown();
    SetUp();
    settings().setInt("ConsentSet", c.stored);
    settings().setInt("PrivacyPanelShownOnce", 1);
    adsRunning();
    ASSERT_EQ(net().mediationConsent(), c.stored == 1) << c.button;
    ASSERT_TRUE(MobAdsNetwork::interstitial->IsLoaded());
    const std::size_t before = net().requests().size();
    const std::string unit = last(AdKind::Interstitial).unit;

    reopenThroughTheGate();
    click(std::string(kConsent) + c.button);
    EXPECT_EQ(settings().getInt("ConsentSet"), c.personalisedAfter ? 1 : 0) << c.button;
    EXPECT_EQ(net().mediationConsent(), c.personalisedAfter) << c.button << ": the partner's flag follows at once";
    EXPECT_EQ(net().requests().size(), before + 3) << c.button << ": each kind requested again";
    EXPECT_FALSE(MobAdsNetwork::interstitial->IsLoaded()) << c.button << ": the ad of the old answer is gone";
    EXPECT_FALSE(MobAdsNetwork::rewardedAd->IsLoaded()) << c.button;
    for (AdKind kind : {AdKind::Banner, AdKind::Interstitial, AdKind::Rewarded}) {
      EXPECT_EQ(last(kind).request.extras.count("npa") == 0, c.personalisedAfter) << c.button << adKindName(kind);
      EXPECT_TRUE(last(kind).request.tagForChildDirectedTreatment) << c.button << adKindName(kind);
    }
    EXPECT_EQ(last(AdKind::Interstitial).unit, unit) << "the rotation stays where it was";
    EXPECT_EQ(net().initializations(), 1);

    seconds(1);
    EXPECT_TRUE(MobAdsNetwork::interstitial->IsLoaded()) << c.button << ": loaded again, under the new answer";
    EXPECT_TRUE(MobAdsNetwork::rewardedAd->IsLoaded()) << c.button;
    click("Prompts/Privacy Panel/Card/Okay");
    EXPECT_TRUE(net().bannerShown()) << c.button << ": the banner of the new request";
  }
}

TEST_F(Privacy, TheSameAnswerAgainOrAnAnswerBeforeTheAdsStartRequestsNothingTwice) {
  menu();
  click(std::string(kConsent) + "Decline");  // first run: the answer comes before any ad
  click("Prompts/Privacy Panel/Card/Okay");
  seconds(1.5f);
  EXPECT_EQ(net().requests().size(), 3u) << "one request of each kind, all under the decline";
  for (auto& r : net().requests()) EXPECT_EQ(r.request.extras.count("npa"), 1u) << adKindName(r.kind);
  need("Consent").get<ConcentAndPolicy>()->Decline();  // declined again: nothing to change
  EXPECT_EQ(net().requests().size(), 3u);
}

TEST_F(Privacy, AKindWaitingForItsRetryIsNotRequestedEarlyByAnAnswer) {
  settings().setInt("PrivacyPanelShownOnce", 1);
  AdNetworkConfig c;
  c.failNext = 1;  // the first load (the interstitial) fails
  net().configure(c);
  adsRunning();
  ASSERT_GT(facade().interstitialRetryIn(), 0);
  const std::size_t interstitials = requestsOf(AdKind::Interstitial).size();
  reopenThroughTheGate();
  click(std::string(kConsent) + "Decline");
  EXPECT_EQ(requestsOf(AdKind::Interstitial).size(), interstitials) << "its retry comes with the new answer";
  seconds(3);
  EXPECT_EQ(last(AdKind::Interstitial).request.extras.count("npa"), 1u);
}

// --- A tapped ad ------------------------------------------------------------------

TEST_F(Privacy, ATappedAdOpensOnlyTheGateAndItsPageOnlyOnceAGrownUpPassesIt) {
  struct Case {
    const char* why;
    bool pass;
  };
  for (const Case c : {Case{"passed", true}, Case{"cancelled", false}}) {
    TearDown();
    SetUp();
    adsRunning();
    facade().ShowInterstitial();
    ASSERT_EQ(net().showing(), "interstitial");
    const std::string unit = net().showingUnit();
    touch({700, 500});  // the ad itself, not its close button
    frames(1);            // the click event comes on the network's next round
    EXPECT_EQ(net().showing(), "") << c.why << ": the ad hands over to the gate";
    ASSERT_TRUE(gate().isOpen()) << c.why;
    EXPECT_TRUE(services().opened.empty()) << c.why << ": nothing has left the game";
    EXPECT_EQ(e().time().timeScale, 0);
    if (c.pass)
      answer();
    else
      click("Prompts/Parent Gate/Card/Cancel");
    EXPECT_FALSE(gate().isOpen());
    if (c.pass) {
      ASSERT_EQ(services().opened.size(), 1u);
      EXPECT_EQ(services().opened[0], AdNetwork::advertiserPage(unit));
    } else {
      EXPECT_TRUE(services().opened.empty()) << c.why;
    }
    seconds(1);
    EXPECT_TRUE(MobAdsNetwork::interstitial->IsLoaded()) << c.why << ": the next ad loads as after a close";
  }
}

TEST_F(Privacy, ARewardedAdTappedBeforeItsCloseButtonWorksEarnsNoReward) {
  adsRunning();
  int earned = 0, failed = 0;
  facade().ShowRewardedAd([&] { ++earned; }, [&] { ++failed; });
  ASSERT_EQ(net().showing(), "rewarded");
  touch({700, 500});
  frames(2);
  EXPECT_EQ(earned, 0);
  EXPECT_TRUE(gate().isOpen());
  EXPECT_TRUE(services().opened.empty());
}

TEST_F(Privacy, WithoutAGateOrWithALinkThatIsNoWebPageATapOpensNothing) {
  adsRunning();
  MobAdsNetwork::interstitial->OnAdClicked.emit("file:///etc/passwd");  // as the network would
  frames(2);
  EXPECT_FALSE(gate().isOpen()) << "not even the gate";
  collect();
  EXPECT_EQ(countLine("MobAdsNetwork: the ad's link is not a web page; nothing is opened: file:///etc/passwd"), 1);

  load("LoadingScene");  // where interstitials show: no gate there
  frames(1);
  facade().ShowInterstitial();
  ASSERT_EQ(net().showing(), "interstitial");
  touch({700, 500});
  frames(2);
  EXPECT_EQ(net().showing(), "");
  EXPECT_TRUE(services().opened.empty());
  EXPECT_EQ(countLine("ParentGate: this scene has no parent gate; the action is not done"), 1);
}

// --- The gate's wait ---------------------------------------------------------------

TEST_F(Privacy, AfterThreeWrongTriesTheGateShowsItsWaitAsAPictureFor30Seconds) {
  menu();
  auto wrongTries = [&] {
    for (int i = 0; i < ParentGate::kTries; ++i) {
      const int wrong = gate().code()[0] % 9 + 1;
      click("Prompts/Parent Gate/Card/Key " + std::to_string(gate().keyOf(wrong) + 1));
      seconds(ParentGate::kWrongWait + 0.1f);
    }
  };
  bool passed = false;
  ASSERT_TRUE(ParentGate::ask([&] { passed = true; }));
  wrongTries();
  ASSERT_FALSE(gate().isOpen());

  ASSERT_TRUE(ParentGate::ask([&] { passed = true; }));  // at once again: the wait shows
  EXPECT_TRUE(gate().waiting());
  EXPECT_TRUE(live("Prompts/Parent Gate/Card/Wait"));
  EXPECT_FALSE(live("Prompts/Parent Gate/Card/Key 1")) << "no keys to try";
  EXPECT_FALSE(live("Prompts/Parent Gate/Card/Task")) << "nothing to read";
  UiImage& bar = *need("Prompts/Parent Gate/Card/Wait/Track/Bar").get<UiImage>();
  const float full = bar.fillAmount();
  EXPECT_GT(full, 0.9f);
  for (int d : gate().code()) e().input().digitKey(d);  // the code typed during the wait: nothing
  seconds(10);
  EXPECT_FALSE(passed);
  EXPECT_NEAR(bar.fillAmount(), full - 10.0f / ParentGate::kLockSeconds, 0.02f) << "the bar empties with the wait";
  click("Prompts/Parent Gate/Card/Cancel");  // the cross still closes it
  EXPECT_FALSE(gate().isOpen());
  seconds(15);  // the wait goes on while the gate is closed

  ASSERT_TRUE(ParentGate::ask([&] { passed = true; }));
  EXPECT_TRUE(gate().waiting());
  seconds(ParentGate::kLockSeconds - 25 + 0.2f);
  EXPECT_FALSE(gate().waiting());
  EXPECT_TRUE(live("Prompts/Parent Gate/Card/Key 1")) << "the keypad comes back";
  answer();
  EXPECT_TRUE(passed);
}

// --- The banner under the grown-ups' panels ------------------------------------------

TEST_F(Privacy, TheBannerHidesWhileAPopUpThePolicyPageOrTheGateShows) {
  struct Case {
    const char* what;
    std::function<void(Privacy&)> open, close;
  };
  const Case cases[] = {
      {"the exit pop-up",
       [](Privacy& t) {
         t.e().input().backKey();
         t.frames(2);
       },
       [](Privacy& t) { t.click("Prompts/Exit Pop Up/No"); }},
      {"the policy page",  // opened by itself: the privacy panel around its button hides the banner anyway
       [](Privacy& t) { t.need("Prompts/Policy Page").get<PrivacyPolicy>()->OnEnablePolicy(); },
       [](Privacy& t) { t.click("Prompts/Policy Page/Sheet/Close"); }},
      {"the gate", [](Privacy& t) { t.click("Prompts/Privacy Button"); },
       [](Privacy& t) { t.click("Prompts/Parent Gate/Card/Cancel"); }},
      {"the rate-us pop-up",
       [](Privacy& t) {
         t.need("Rate Us").get<RateUsScript>()->ShowRateUsPopUp();
         t.seconds(0.6f);
       },
       [](Privacy& t) { t.click("Prompts/Rate Us Pop Up/Later"); }},
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    adsRunning();
    ASSERT_TRUE(net().bannerShown()) << c.what;
    c.open(*this);
    EXPECT_FALSE(net().bannerShown()) << c.what;
    c.close(*this);
    EXPECT_TRUE(net().bannerShown()) << c.what << ": back once it closes";
  }
}

TEST_F(Privacy, ABannerHiddenByTheGameStaysHiddenAndALeftCoverCoversNoMore) {
  adsRunning();
  facade().HideBanner();
  click("Prompts/Privacy Button");
  click("Prompts/Parent Gate/Card/Cancel");
  EXPECT_FALSE(net().bannerShown()) << "the game's own hide stays";
  facade().showBanner();
  EXPECT_TRUE(net().bannerShown());

  e().input().backKey();
  frames(2);
  ASSERT_FALSE(net().bannerShown());
  load("LevelSelection");  // the pop-up goes with its scene
  frames(2);
  EXPECT_FALSE(MobAdsNetwork::bannerCovered());
  EXPECT_TRUE(net().bannerShown());
}

// --- The menu's fade under rate-us ----------------------------------------------------

TEST_F(Privacy, TheMenusFadeEndsWhileRateUsStopsTime) {
  for (int i = 0; i < 4; ++i) menu();
  load("Main Menu");  // the 5th start offers rate-us half a second into the fade
  frames(1);
  seconds(0.6f);
  ASSERT_TRUE(live("Prompts/Rate Us Pop Up"));
  ASSERT_EQ(e().time().timeScale, 0);
  ASSERT_GT(ScreenFader::instance->a, 0.2f);
  seconds(1);
  EXPECT_FLOAT_EQ(ScreenFader::instance->a, 0) << "the pop-up shows undimmed";
}

}  // namespace
}  // namespace fizz::test
