// The facade's ad loading against the network stand-in: the interstitial
// rotation, requests and consent, one initialization, the rewarded ad, the
// retries after failures, the diagnostic lines, and the hand-off of the
// network's events to the game thread.
#include <gtest/gtest.h>

#include <thread>

#include "ads_support.h"
#include "engine/post_queue.h"

namespace fizz::test {
namespace {

TEST_F(AdsTest, InterstitialUnitsRotateInTurnAfterEachClose) {
  struct Case {
    std::vector<std::string> units;
    std::vector<std::string> expected;  // units requested: at initialization, then after each of 3 closes
  };
  const Case cases[] = {
      {{"one", "two"}, {"one", "two", "one", "two"}},
      {{"only"}, {"only", "only", "only", "only"}},  // every close reloads unit 0
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    bareFacade(c.units);
    initialized();
    for (int i = 0; i < 3; ++i) watchInterstitial();
    EXPECT_EQ(unitsOf(AdKind::Interstitial), c.expected) << c.units.size() << " units";
  }
}

// Only a stored 1 counts as consent. A missing answer, a 0 and an unexpected 2 all fall on the
// non-personalised side, and the three request kinds have to agree on it.
TEST_F(AdsTest, EveryRequestKindCarriesTheKeywordTheChildDirectedFlagsAndTheConsentsNonPersonalisedFlag) {
  struct Case {
    const char* why;
    bool stored;
    int consent;
    bool npa;
  };
  const Case cases[] = {
      {"no answer stored", false, 0, true},
      {"declined", true, 0, true},
      {"allowed", true, 1, false},
      {"any other value", true, 2, true},
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    bareFacade();
    // Stored before initialization, since the requests examined below are made during it. With
    // nothing stored the key stays absent, which is a case of its own.
    if (c.stored) settings().setInt("ConsentSet", c.consent);
    initialized();
    for (AdKind kind : {AdKind::Banner, AdKind::Interstitial, AdKind::Rewarded}) {
      auto reqs = requestsOf(kind);
      ASSERT_EQ(reqs.size(), 1u) << c.why << " " << adKindName(kind);
      EXPECT_EQ(reqs[0].request.keywords, std::vector<std::string>{"game"}) << c.why;
      // The flag works by being there: allowed requests must lack the entry altogether, not carry
      // it with another value.
      EXPECT_EQ(reqs[0].request.extras.count("npa") == 1, c.npa) << c.why << " " << adKindName(kind);
      if (c.npa) {
        EXPECT_EQ(reqs[0].request.extras.at("npa"), "1");
      }
      // Made for children whatever the answer: so only general, non-personalised ads are served.
      EXPECT_TRUE(reqs[0].request.tagForChildDirectedTreatment) << c.why << " " << adKindName(kind);
      EXPECT_TRUE(reqs[0].request.tagForUnderAgeOfConsent) << c.why << " " << adKindName(kind);
      EXPECT_EQ(reqs[0].request.maxAdContentRating, MaxAdContentRating::G) << c.why << " " << adKindName(kind);
      ASSERT_TRUE(reqs[0].filled);
      EXPECT_FALSE(reqs[0].served.personalised) << c.why << " " << adKindName(kind);
      EXPECT_EQ(reqs[0].served.rating, MaxAdContentRating::G) << c.why << " " << adKindName(kind);
    }
    EXPECT_TRUE(net().mediationConsentSet());
    // The mediation partners get the same answer turned round: consent is true exactly where npa
    // is absent.
    EXPECT_EQ(net().mediationConsent(), !c.npa) << c.why;
  }
}

TEST(AdsStandIn, ServesPersonalisedCreativesOnlyToRequestsThatAllowThemAndOfTheRatingAsked) {
  struct Case {
    const char* why;
    AdRequest request;
    bool personalised;
    MaxAdContentRating rating;
  };
  const Case cases[] = {
      {"nothing asked", AdRequest::Builder().Build(), true, MaxAdContentRating::MA},
      {"npa", AdRequest::Builder().AddExtra("npa", "1").Build(), false, MaxAdContentRating::MA},
      {"child-directed", AdRequest::Builder().TagForChildDirectedTreatment(true).Build(), false,
       MaxAdContentRating::MA},
      {"under the age of consent", AdRequest::Builder().TagForUnderAgeOfConsent(true).Build(), false,
       MaxAdContentRating::MA},
      {"rated PG", AdRequest::Builder().SetMaxAdContentRating(MaxAdContentRating::PG).Build(), true,
       MaxAdContentRating::PG},
      {"the game's request",
       AdRequest::Builder()
           .TagForChildDirectedTreatment(true)
           .TagForUnderAgeOfConsent(true)
           .SetMaxAdContentRating(MaxAdContentRating::G)
           .Build(),
       false, MaxAdContentRating::G},
  };
  for (const Case& c : cases) {
    const AdCreative served = creativeFor(c.request);
    EXPECT_EQ(served.personalised, c.personalised) << c.why;
    EXPECT_EQ(served.rating, c.rating) << c.why;
  }
}

// Asks again at three moments: directly after the first call, two frames later, and once all is
// loaded. One initialization and one request per kind must be the total.
TEST_F(AdsTest, AdsInitializeOnceEvenWhenAskedAgainDuringOrAfter) {
  bareFacade();
  facade().InitializeAds();
  facade().InitializeAds();  // while the first is under way: ignored
  frames(2);
  facade().InitializeAds();
  seconds(1.5f);
  EXPECT_TRUE(facade().initialized);
  EXPECT_EQ(net().initializations(), 1);
  EXPECT_EQ(requestsOf(AdKind::Banner).size(), 1u);
  EXPECT_EQ(requestsOf(AdKind::Interstitial).size(), 1u);
  EXPECT_EQ(requestsOf(AdKind::Rewarded).size(), 1u);

  // Counted once everything has settled, so that any request added by the late call shows as a
  // difference.
  const auto before = net().requests().size();
  facade().InitializeAds();  // after: nothing happens
  seconds(1);
  EXPECT_EQ(net().initializations(), 1);
  EXPECT_EQ(net().requests().size(), before);
  // The interstitial rotation still stands at its first unit; a repeated load must not move it on.
  EXPECT_EQ(facade().interstitialCounter, 0);
}

// With no ad objects made yet, the rewarded call has to run its failure callback so the caller
// gets an answer, and the other two have to do nothing at all.
TEST_F(AdsTest, EntryPointsBeforeInitializationFindNoAd) {
  bareFacade();
  int fails = 0;
  facade().ShowRewardedAd([] {}, [&] { ++fails; });
  facade().ShowInterstitial();
  facade().showBanner();
  frames(5);
  EXPECT_EQ(fails, 1);
  EXPECT_EQ(net().showing(), "");
  EXPECT_TRUE(net().requests().empty());
  collect();
  EXPECT_FALSE(logged("Rewarded ad is not ready yet"));  // no ad object at all: only the failure
}

TEST_F(AdsTest, RewardedAdNotReadyRunsTheFailureAndSaysSo) {
  bareFacade();
  net().configure([] {
    AdNetworkConfig c;
    // A load of 5 s leaves a long stretch in which the facade is initialized but has no rewarded
    // ad; the call after 1 s falls into it.
    c.loadSeconds = 5;
    return c;
  }());
  facade().InitializeAds();
  seconds(1);  // initialized, the rewarded ad still loading
  int wins = 0, fails = 0;
  facade().ShowRewardedAd([&] { ++wins; }, [&] { ++fails; });
  EXPECT_EQ(fails, 1);
  EXPECT_EQ(wins, 0);
  EXPECT_EQ(countLine("Rewarded ad is not ready yet"), 1);
  // By now 7 s have passed, more than the load takes, so the ad has become ready. It must still
  // not show, and neither callback may run a second time.
  seconds(6);
  EXPECT_EQ(net().showing(), "");  // nothing was queued
  EXPECT_EQ(wins + fails, 1);
}

// The network may report the reward before or after the close. Both orders must end in one win and
// no failure, so a close without a reward so far cannot be taken as a failure at once.
TEST_F(AdsTest, TheRewardIsGrantedOnceWhicheverOfEarnedAndClosedComesFirst) {
  for (bool rewardAfterClose : {false, true}) {
    TearDown();
    SetUp();
    bareFacade();
    AdNetworkConfig c;
    c.rewardAfterClose = rewardAfterClose;
    net().configure(c);
    initialized();
    int wins = 0, fails = 0;
    facade().ShowRewardedAd([&] { ++wins; }, [&] { ++fails; });
    ASSERT_EQ(net().showing(), "rewarded");
    seconds(1.2f);
    ASSERT_TRUE(net().close());
    // Leaves time for a reward that comes after the close, and for the reload, to reach the game.
    seconds(1.5f);
    EXPECT_EQ(wins, 1) << "reward after close: " << rewardAfterClose;
    EXPECT_EQ(fails, 0);
    collect();
    EXPECT_TRUE(logged("RewardedAdOpening event received"));
    EXPECT_TRUE(logged("RewardedAdClosed event received"));
    // One request came from initialization and one from the close.
    EXPECT_EQ(requestsOf(AdKind::Rewarded).size(), 2u) << "closed: a new rewarded ad is loaded";
  }
}

TEST_F(AdsTest, ARewardedAdThatFailsToShowRunsTheFailureOnceAndReloads) {
  bareFacade();
  initialized();
  // Starts from the current configuration so that just the one setting changes. It is changed
  // after loading, so the ad is ready and fails at the showing.
  AdNetworkConfig c = net().config();
  c.failToShow = true;
  net().configure(c);
  int wins = 0, fails = 0;
  facade().ShowRewardedAd([&] { ++wins; }, [&] { ++fails; });
  seconds(1);
  EXPECT_EQ(fails, 1);
  EXPECT_EQ(wins, 0);
  collect();
  EXPECT_TRUE(logged("RewardedAdFailedToShow event received with message: The ad failed to show"));
  EXPECT_EQ(requestsOf(AdKind::Rewarded).size(), 2u);
}

// Both the initialization and the explicit show meet the empty list, yet the line may appear once:
// it is not repeated for each attempt.
TEST_F(AdsTest, WithoutInterstitialUnitsNothingIsLoadedAndOneLineSaysSo) {
  bareFacade({});
  initialized();
  facade().ShowInterstitial();
  seconds(3);
  EXPECT_TRUE(requestsOf(AdKind::Interstitial).empty());
  EXPECT_EQ(countLine("MobAdsNetwork: InterstitialIds is empty; no interstitial is loaded"), 1);
  EXPECT_EQ(requestsOf(AdKind::Banner).size(), 1u);  // the other kinds load as before
  EXPECT_EQ(requestsOf(AdKind::Rewarded).size(), 1u);
}

TEST_F(AdsTest, FailedLoadsRetryAfterDoublingWaitsUpTo64SecondsAndSuccessResetsThem) {
  bareFacade();
  AdNetworkConfig c;
  c.offline = true;
  // Loads fail without delay, so the time between two requests is the retry wait alone and can be
  // measured directly.
  c.loadSeconds = 0;
  net().configure(c);
  facade().InitializeAds();
  auto step = [&] { e().step(0.1f); };
  frames(1, 0.3f);  // initialized
  auto count = [&](AdKind k) { return static_cast<int>(requestsOf(k).size()); };
  // Record the three kinds over one run.
  const AdKind kinds[] = {AdKind::Interstitial, AdKind::Rewarded, AdKind::Banner};
  std::vector<float> at[3];
  int seen[3];
  // The first requests are already made at this point. Starting from their count keeps them out,
  // so the lists hold the times of retries only.
  for (int k = 0; k < 3; ++k) seen[k] = count(kinds[k]);
  // 2600 steps of 0.1 s cover 260 s. The retries are due at 2, 6, 14, 30, 62, 126, 190 and 254 s,
  // so eight fit in; a shorter run would miss the assertion on the count.
  for (int i = 1; i <= 2600; ++i) {
    step();
    for (int k = 0; k < 3; ++k)
      if (count(kinds[k]) > seen[k]) {
        seen[k] = count(kinds[k]);
        at[k].push_back(static_cast<float>(i) / 10.0f);
      }
  }
  const float expected[] = {4, 8, 16, 32, 64, 64, 64};  // after the first retry at 2 s
  for (int k = 0; k < 3; ++k) {
    ASSERT_GE(at[k].size(), 8u) << adKindName(kinds[k]);
    // Eight times give seven gaps, one for each expected wait. The tolerance of 0.25 s allows for
    // times being seen in steps of 0.1 s.
    for (std::size_t i = 0; i + 1 < at[k].size() && i < 7; ++i)
      EXPECT_NEAR(at[k][i + 1] - at[k][i], expected[i], 0.25f) << adKindName(kinds[k]) << " retry " << i + 2;
  }
  EXPECT_EQ(unitsOf(AdKind::Interstitial)[1], "unit-b");  // a failure moves on to the next unit
  EXPECT_EQ(unitsOf(AdKind::Interstitial)[2], "unit-a");

  // Back online: the next retry loads; a later failure waits 2 s again.
  c.offline = false;
  net().configure(c);
  // Longer than the longest wait of 64 s, so a retry falls inside it whatever part of the wait had
  // passed.
  seconds(70, 0.1f);
  ASSERT_TRUE(MobAdsNetwork::rewardedAd->IsLoaded());
  // Set when the rewarded ad is already loaded: that ad can still be shown, and the failure hits
  // the reload after its close.
  c.failNext = 1;
  net().configure(c);
  int fails = 0;
  facade().ShowRewardedAd([] {}, [&] { ++fails; });
  ASSERT_EQ(net().showing(), "rewarded") << fails;
  seconds(1.2f, 0.1f);
  ASSERT_TRUE(net().close()) << net().shownSeconds();  // closed: reloads at once, and that load fails
  seconds(0.5f, 0.1f);
  // About 0.5 s of the 2 s have gone, which leaves roughly 1.5 s. Had the success not reset the
  // waits, far more would remain.
  EXPECT_GT(facade().rewardedRetryIn(), 1.4f);  // the first wait again: 2 s, counted from the failure
  EXPECT_LE(facade().rewardedRetryIn(), 2.0f);
}

TEST_F(AdsTest, EveryNetworkEventWritesItsLine) {
  bareFacade();
  initialized();
  watchInterstitial();
  collect();
  for (const char* line : {"Package Name IS :org.fizzworks.Fizzworks", "HandleAdLoaded event received",
                           "HandleInterstitialLoaded event received", "HandleInterstitialOpened event received",
                           "HandleInterstitialClosed event received", "RewardedAdLoaded event received"})
    EXPECT_TRUE(logged(line)) << line;

  AdNetworkConfig c;
  // With nothing filled, each of the three loads called directly below has to end in its own
  // failure line.
  c.fillRate = 0;
  net().configure(c);
  facade().loadBanner();
  facade().LoadInterstitial();
  facade().CreateAndLoadRewardedAd();
  seconds(1);
  collect();
  for (const char* line : {"HandleFailedToReceiveAd event received with message: No fill",
                           "HandleInterstitialFailedToLoad event received with message: No fill",
                           "RewardedAdFailedToLoad event received with message: No fill"})
    EXPECT_TRUE(logged(line)) << line;
}

// The name is cleared before the first frame, in which the check reports it. The link is still
// opened, with nothing after the id.
TEST_F(AdsTest, AnEmptyPackageNameIsReportedAndTheStoreLinkHasNoId) {
  MobAdsNetwork& m = bareFacade();
  m.PackageName.clear();
  frames(1);
  EXPECT_EQ(countLine("Enter a valid package name in inspector view!"), 1);
  m.RateUs();
  ASSERT_EQ(services().opened.size(), 1u);
  EXPECT_EQ(services().opened[0], "market://details?id=");
}

TEST_F(AdsTest, EventsComeOnTheNetworksThreadAndTheGameReactsInAFrame) {
  bareFacade();
  initialized();
  std::thread::id eventThread;
  auto ad = net().CreateInterstitial("probe");
  // This handler is connected straight to the ad, without the facade's posting, so it runs on
  // whatever thread raises the event.
  ad->OnAdLoaded.connect([&] { eventThread = std::this_thread::get_id(); });
  ad->LoadAd(AdRequest{});
  seconds(1);
  EXPECT_NE(eventThread, std::thread::id{});
  EXPECT_NE(eventThread, std::this_thread::get_id());

  // The facade's reaction: posted, run at step 0 of a frame.
  e().posts().takeJournal();
  collect();
  lines_.clear();
  facade().LoadInterstitial();
  collect();
  // The request alone changes nothing: until a frame has run the posted call, the line may not be
  // there.
  EXPECT_FALSE(logged("HandleInterstitialLoaded event received"));
  seconds(1);
  auto journal = e().posts().takeJournal();
  ASSERT_EQ(journal.size(), 1u);
  EXPECT_EQ(journal[0].label, "ads: interstitial loaded");
}

// Turns the journal into lines of frame number and label, such as "95 ads: interstitial loaded",
// and compares two whole runs, so an event that slips by a single frame is noticed.
TEST_F(AdsTest, TwoRunsSeeTheSameEventsInTheSameFrames) {
  auto run = [&] {
    TearDown();
    SetUp();
    load("Main Menu");
    frames(2);
    facade().InitializeAds();
    seconds(2);
    facade().ShowInterstitial();
    seconds(1.5f);
    net().close();
    seconds(2);
    auto journal = e().posts().takeJournal();
    std::vector<std::string> out;
    for (auto& r : journal) out.push_back(std::to_string(r.frame) + " " + std::string(r.label));
    return out;
  };
  const auto first = run();
  // Two empty lists would be equal too, so the comparison needs at least one event.
  EXPECT_FALSE(first.empty());
  EXPECT_EQ(first, run());
}

TEST_F(AdsTest, ANewProcessDropsTheNetworksPendingEvents) {
  bareFacade();
  facade().InitializeAds();
  // One frame is too short for the initialization to finish, so its event is still pending when
  // the process is reset. The 2 s after that would be enough for it to arrive.
  frames(1);
  e().resetProcess();
  seconds(2);
  EXPECT_EQ(MobAdsNetwork::interstitial, nullptr);
  EXPECT_TRUE(net().requests().empty());
  EXPECT_EQ(net().initializations(), 0);
}

}  // namespace
}  // namespace fizz::test
