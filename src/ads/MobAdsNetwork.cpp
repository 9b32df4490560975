// The facade's awake rule (the first facade wins), its entry points, and the
// ad loading: initialization, requests, the interstitial rotation, the
// rewarded ad, retries after failures and the store link. Handlers attached
// to the network's ads run on the network's thread and only post; the work
// runs on the game thread, and is dropped if the facade is gone or a new
// process has begun since.
#include "ads/MobAdsNetwork.h"

#include <algorithm>
#include <vector>
#include <fstream>
#include <nlohmann/json.hpp>

#include "ads/ParentGate.h"
#include "backends/ads/ad_network.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/services.h"
#include "engine/settings.h"

namespace fizz {

// Owns the current banner, interstitial and rewarded ad and takes them through initialization,
// load, show and reload. awake() picks one facade and reads its settings, InitializeAds() starts
// the network, and onInitialized() loads the kinds in use. Ad events pass through onGame() or
// onGameWithMessage() to the game thread. There, closing an interstitial or rewarded ad loads the
// next one at once, while a failed load of either sets a timer that frame() counts down. The ads
// are static, while the timers and failure counts belong to one facade object.
Handle<MobAdsNetwork> MobAdsNetwork::instance;
std::shared_ptr<BannerAd> MobAdsNetwork::bannerView;
std::shared_ptr<InterstitialAd> MobAdsNetwork::interstitial;
std::shared_ptr<RewardedAd> MobAdsNetwork::rewardedAd;

namespace {
std::uint64_t gGeneration = 0;  // bumped by a new process: older posted work is dropped
std::vector<Handle<Script>> gBannerCovers;  // who hides the banner now

void destroyAll() {
  if (MobAdsNetwork::bannerView) MobAdsNetwork::bannerView->Destroy();
  if (MobAdsNetwork::interstitial) MobAdsNetwork::interstitial->Destroy();
  if (MobAdsNetwork::rewardedAd) MobAdsNetwork::rewardedAd->Destroy();
  MobAdsNetwork::bannerView.reset();
  MobAdsNetwork::interstitial.reset();
  MobAdsNetwork::rewardedAd.reset();
}

template <class Ad>
void detachFive(Ad& ad) {
  ad.OnAdLoaded.disconnectAll();
  ad.OnAdFailedToLoad.disconnectAll();
  ad.OnAdOpening.disconnectAll();
  ad.OnAdClosed.disconnectAll();
  ad.OnAdLeavingApplication.disconnectAll();
  ad.OnAdClicked.disconnectAll();
}

void detachSix(RewardedAd& ad) {
  ad.OnAdLoaded.disconnectAll();
  ad.OnAdFailedToLoad.disconnectAll();
  ad.OnAdOpening.disconnectAll();
  ad.OnAdFailedToShow.disconnectAll();
  ad.OnUserEarnedReward.disconnectAll();
  ad.OnAdClosed.disconnectAll();
  ad.OnAdClicked.disconnectAll();
}

AdNetwork& network() { return AdNetwork::of(engine()); }
}  // namespace

void MobAdsNetwork::describe(ClassBuilder<MobAdsNetwork>& c) {
  c.field("BannerID", &MobAdsNetwork::BannerID);
  c.field("RewardedVideoId", &MobAdsNetwork::RewardedVideoId);
  c.field("InterstitialIds", &MobAdsNetwork::InterstitialIds);
  c.field("PackageName", &MobAdsNetwork::PackageName);
  c.field("interstitialCounter", &MobAdsNetwork::interstitialCounter);
  c.field("initialized", &MobAdsNetwork::initialized);
  c.field("bannerUsed", &MobAdsNetwork::bannerUsed);
  c.field("intersitialUsed", &MobAdsNetwork::intersitialUsed);
  c.field("rewardedAdUsed", &MobAdsNetwork::rewardedAdUsed);
  c.method("showBanner", &MobAdsNetwork::showBanner);
  c.method("HideBanner", &MobAdsNetwork::HideBanner);
  c.method("ShowInterstitial", &MobAdsNetwork::ShowInterstitial);
  c.method("InitializeAds", &MobAdsNetwork::InitializeAds);
  c.method("RateUs", &MobAdsNetwork::RateUs);
  c.state("instance", &MobAdsNetwork::instance);
  c.onReset([] {
    destroyAll();
    gBannerCovers.clear();
    ++gGeneration;
  });
}

void MobAdsNetwork::awake() {
  if (!instance) {
    engine().keepAcrossLoads(object());
    instance = this;
    readDeployment();
  } else {
    engine().destroy(object());
  }
}

// Reads the deployment's unit ids and store id. A missing file leaves the
// scene's values; a damaged one is reported with its place and changes nothing.
void MobAdsNetwork::readDeployment() {
  const std::string path = engine().resolveData(kDeploymentFile);
  if (path.empty()) return;
  std::ifstream in(path);
  nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    Log::warn(path + ": not a JSON object; the ad settings of the scene stay");
    return;
  }
  std::string problem;
  auto text = [&](const char* key, std::string& out) {
    if (!j.contains(key)) return;
    if (!j[key].is_string()) {
      problem += path + ": /" + key + ": not a text; ";
      return;
    }
    out = j[key].get<std::string>();
  };
  // Values are gathered in copies and assigned together at the end, so one bad entry keeps the
  // whole scene set: a good BannerID beside a PackageName of 5 changes neither. An absent key
  // leaves its copy at the scene's value.
  std::string banner = BannerID, rewarded = RewardedVideoId, package = PackageName;
  std::vector<std::string> units = InterstitialIds;
  text("BannerID", banner);
  text("RewardedVideoId", rewarded);
  text("PackageName", package);
  if (j.contains("InterstitialIds")) {
    const auto& list = j["InterstitialIds"];
    bool ok = list.is_array();
    // Stops at the first entry that is not a string, so ["a", 5, 6] reports /InterstitialIds/1
    // alone. The conversion below would throw on such an entry. An empty list passes and leaves no
    // units.
    for (std::size_t i = 0; ok && i < list.size(); ++i)
      if (!list[i].is_string()) {
        problem += path + ": /InterstitialIds/" + std::to_string(i) + ": not a text; ";
        ok = false;
      }
    if (!list.is_array()) problem += path + ": /InterstitialIds: not a list; ";
    if (ok) units = list.get<std::vector<std::string>>();
  }
  if (!problem.empty()) {
    Log::warn(problem + "the ad settings of the scene stay");
    return;
  }
  BannerID = banner;
  RewardedVideoId = rewarded;
  PackageName = package;
  InterstitialIds = units;
}

void MobAdsNetwork::start() {
  if (initialized) return;
  if (PackageName.empty())
    Log::error("Enter a valid package name in inspector view!");
  else
    Log::debug("Package Name IS :" + PackageName);
}

// Retries wait on unscaled time: a stopped game (rate-us pop-up) still retries.
void MobAdsNetwork::frame() {
  const float dt = engine().time().unscaledDeltaTime;
  for (int kind : {kInterstitial, kRewarded, kBanner}) {
    if (retryIn_[kind] < 0) continue;
    retryIn_[kind] -= dt;
    if (retryIn_[kind] > 0) continue;
    retryIn_[kind] = -1;
    if (kind == kInterstitial)
      LoadInterstitial();
    else if (kind == kRewarded)
      CreateAndLoadRewardedAd();
    else
      loadBanner();
  }
  applyBanner();  // a cover whose holder went with its scene
}

// Doubles the wait with each failure in a row: streaks 0, 1 and 2 give 2, 4 and 8 seconds, streak
// 5 gives 64, and from 6 on 128 is cut to 64. Capping the shift at 6 keeps it from overflowing on
// a long streak. succeeded() starts again at 2 seconds.
void MobAdsNetwork::failed(int kind) {
  const float wait =
      std::min(kFirstRetrySeconds * static_cast<float>(1 << std::min(failStreak_[kind], 6)), kMaxRetrySeconds);
  ++failStreak_[kind];
  retryIn_[kind] = wait;
}

// Builds the handler for an ad signal; the facade is looked up when the posted work runs, not when
// the event fires. The generation is taken when the handler is built, so after a reset it no
// longer matches gGeneration. fn is copied into each post because a handler can fire more than
// once.
std::function<void()> MobAdsNetwork::onGame(std::string label, std::function<void(MobAdsNetwork&)> fn) {
  Engine* e = &engine();
  Handle<MobAdsNetwork> self = this;
  const std::uint64_t generation = gGeneration;
  // The queue's copy of the label: posting it from the event thread allocates nothing.
  return [e, self, generation, label = e->posts().label(label), fn = std::move(fn)] {
    e->post(label, [self, generation, fn] {
      if (MobAdsNetwork* m = self.get(); m && generation == gGeneration) fn(*m);
    });
  };
}

std::function<void(const std::string&)> MobAdsNetwork::onGameWithMessage(
    std::string label, std::function<void(MobAdsNetwork&, const std::string&)> fn) {
  Engine* e = &engine();
  Handle<MobAdsNetwork> self = this;
  const std::uint64_t generation = gGeneration;
  return [e, self, generation, label = e->posts().label(label), fn = std::move(fn)](const std::string& message) {
    // The message is a reference that may end with the event call, so the posted work carries its
    // own copy.
    e->post(label, [self, generation, fn, message = std::string(message)] {
      if (MobAdsNetwork* m = self.get(); m && generation == gGeneration) fn(*m, message);
    });
  };
}

// --- Entry points ------------------------------------------------------------------

void MobAdsNetwork::showBanner() {
  bannerWanted_ = true;
  applyBanner(true);
}

void MobAdsNetwork::HideBanner() {
  bannerWanted_ = false;
  applyBanner(true);
}

void MobAdsNetwork::coverBanner(Script& holder, bool covered) {
  auto& list = gBannerCovers;
  list.erase(std::remove_if(list.begin(), list.end(),
                            [&](const Handle<Script>& h) { return !h.get() || h.get() == &holder; }),
             list.end());
  if (covered) list.emplace_back(&holder);
  if (MobAdsNetwork* m = instance.get()) m->applyBanner();
}

bool MobAdsNetwork::bannerCovered() {
  for (const auto& h : gBannerCovers)
    if (h.get()) return true;
  return false;
}

void MobAdsNetwork::applyBanner(bool always) {
  if (!bannerView) return;
  const bool show = bannerWanted_ && !bannerCovered();
  if (!always && appliedSerial_ == bannerSerial_ && appliedShown_ == show) return;
  appliedSerial_ = bannerSerial_;
  appliedShown_ = show;
  if (show)
    bannerView->Show();
  else
    bannerView->Hide();
}

void MobAdsNetwork::ShowInterstitial() {
  if (interstitial && interstitial->IsLoaded()) interstitial->Show();
}

void MobAdsNetwork::InitializeAds() {
  if (initialized) return;
  if (initializing_) return;  // one initialization at a time; its completion loads the ads once
  // Set before Initialize() so that a second call made while the network is still starting returns
  // early; onInitialized() clears it.
  initializing_ = true;
  AdNetwork& net = network();
  Settings& s = engine().settings();
  // A missing answer counts as no consent, as in CreateAdRequest(), and the value reaches the
  // network before it initializes.
  const bool consent = s.hasKey("ConsentSet") && s.getInt("ConsentSet") == 1;
  net.SetMediationConsent(consent);
  net.Initialize(onGame("ads: initialized", [](MobAdsNetwork& m) { m.onInitialized(); }));
}

void MobAdsNetwork::onInitialized() {
  initializing_ = false;
  initialized = true;
  if (intersitialUsed) LoadInterstitial(0);
  if (bannerUsed) loadBanner();
  if (rewardedAdUsed) CreateAndLoadRewardedAd();
  // LoadInterstitial(int) does not move the counter, so it is set here to match unit 0 requested
  // above. With two or more ids the next rotation step then loads unit 1.
  interstitialCounter = 0;
  network().SetPauseAppWhileShowing(true);
}

// The game is for young children whatever a grown-up answers: every
// request is child-directed, for a user under the age of consent, and for
// the most general rating; the stored consent adds "npa" on top.
AdRequest MobAdsNetwork::CreateAdRequest() {
  AdRequest::Builder b;
  b.AddKeyword("game");
  if (engine().settings().getInt("ConsentSet", 0) != 1) b.AddExtra("npa", "1");
  b.TagForChildDirectedTreatment(true).TagForUnderAgeOfConsent(true).SetMaxAdContentRating(MaxAdContentRating::G);
  return b.Build();
}

AdRequest MobAdsNetwork::requestFor(int kind) {
  AdRequest r = CreateAdRequest();
  personalised_[kind] = r.extras.count("npa") == 0;
  return r;
}

void MobAdsNetwork::ConsentChanged() {
  if (!initialized && !initializing_) return;  // the initialization reads the answer
  Settings& s = engine().settings();
  const bool consent = s.hasKey("ConsentSet") && s.getInt("ConsentSet") == 1;
  network().SetMediationConsent(consent);
  if (!initialized) return;  // the first loads come after this, with the answer
  const bool personalised = s.getInt("ConsentSet", 0) == 1;
  // A kind waiting for its retry builds a new request then; the others are
  // requested again at once, the interstitial for the unit it had.
  auto stale = [&](int kind) { return retryIn_[kind] < 0 && personalised_[kind] != personalised; };
  if (bannerView && stale(kBanner)) loadBanner();
  if (interstitial && stale(kInterstitial)) LoadInterstitial(std::max(interstitialCounter, 0));
  if (rewardedAd && stale(kRewarded)) CreateAndLoadRewardedAd();
}

void MobAdsNetwork::HandleAdClicked(const std::string& page) {
  Log::debug("HandleAdClicked event received");
  // The link comes from the network: only a web page is opened, never another scheme.
  if (page.rfind("https://", 0) != 0 && page.rfind("http://", 0) != 0) {
    Log::warn("MobAdsNetwork: the ad's link is not a web page; nothing is opened: " + page.substr(0, 80));
    return;
  }
  // The child's tap never leaves the game: only a grown-up past the gate opens the page.
  ParentGate::ask([page] { Engine::current().services().openUrl(page); });
}

void MobAdsNetwork::loadBanner() {
  if (bannerView) bannerView->Destroy();
  bannerView = network().CreateBanner(BannerID, AdSize::SmartBanner, AdPosition::Top);
  ++bannerSerial_;
  BannerAd& b = *bannerView;
  b.OnAdLoaded.connect(onGame("ads: banner loaded", [](MobAdsNetwork& m) {
    m.succeeded(kBanner);
    Log::debug("HandleAdLoaded event received");
  }));
  b.OnAdFailedToLoad.connect(onGameWithMessage("ads: banner failed to load", [](MobAdsNetwork& m, const std::string& msg) {
    Log::debug("HandleFailedToReceiveAd event received with message: " + msg);
    m.failed(kBanner);  // the same unit again, after a growing wait
  }));
  b.OnAdOpening.connect(
      onGame("ads: banner opening", [](MobAdsNetwork&) { Log::debug("HandleAdOpened event received"); }));
  b.OnAdClosed.connect(
      onGame("ads: banner closed", [](MobAdsNetwork&) { Log::debug("HandleAdClosed event received"); }));
  b.OnAdLeavingApplication.connect(onGame(
      "ads: banner leaving application", [](MobAdsNetwork&) { Log::debug("HandleAdLeftApplication event received"); }));
  b.LoadAd(requestFor(kBanner));
  applyBanner(true);  // a new banner shows once loaded unless the game hid it
}

// --- Interstitial rotation ------------------------------------------------------------

void MobAdsNetwork::LoadInterstitial(int id) {
  if (InterstitialIds.empty()) {
    // Without a unit the rotation has nothing to turn: say so once and load nothing.
    if (!noUnitReported_) Log::warn("MobAdsNetwork: InterstitialIds is empty; no interstitial is loaded");
    noUnitReported_ = true;
    return;
  }
  if (id < 0 || id >= static_cast<int>(InterstitialIds.size())) {
    LoadInterstitial();
    return;
  }
  if (interstitial) interstitial->Destroy();
  interstitial = network().CreateInterstitial(InterstitialIds[static_cast<std::size_t>(id)]);
  InterstitialAd& ad = *interstitial;
  ad.OnAdLoaded.connect(onGame("ads: interstitial loaded", [](MobAdsNetwork& m) {
    m.succeeded(kInterstitial);
    Log::debug("HandleInterstitialLoaded event received");
  }));
  ad.OnAdFailedToLoad.connect(
      onGameWithMessage("ads: interstitial failed to load",
                        [](MobAdsNetwork& m, const std::string& msg) { m.HandleInterstitialFailedToLoad(msg); }));
  ad.OnAdOpening.connect(onGame("ads: interstitial opening",
                                [](MobAdsNetwork&) { Log::debug("HandleInterstitialOpened event received"); }));
  ad.OnAdClosed.connect(onGame("ads: interstitial closed", [](MobAdsNetwork& m) { m.HandleInterstitialClosed(); }));
  ad.OnAdLeavingApplication.connect(onGame("ads: interstitial leaving application", [](MobAdsNetwork&) {
    Log::debug("HandleInterstitialLeftApplication event received");
  }));
  ad.OnAdClicked.connect(onGameWithMessage(
      "ads: interstitial clicked", [](MobAdsNetwork& m, const std::string& page) { m.HandleAdClicked(page); }));
  ad.LoadAd(requestFor(kInterstitial));
}

// Steps to the next unit and wraps: with three ids the counter goes 0, 1, 2, 0, and with one id it
// returns to 0 each time. Both a retry and a closed ad come through here, so a failing unit does
// not hold up the others.
void MobAdsNetwork::LoadInterstitial() {
  if (InterstitialIds.empty()) {
    LoadInterstitial(0);  // reports the empty list
    return;
  }
  ++interstitialCounter;
  if (interstitialCounter < static_cast<int>(InterstitialIds.size())) {
    LoadInterstitial(interstitialCounter);
  } else {
    interstitialCounter = 0;
    LoadInterstitial(0);
  }
}

void MobAdsNetwork::HandleInterstitialFailedToLoad(const std::string& message) {
  Log::debug("HandleInterstitialFailedToLoad event received with message: " + message);
  if (interstitial) detachFive(*interstitial);
  failed(kInterstitial);  // the next unit, after a growing wait
}

// A closed ad has been shown, so the next unit is requested at once rather than through the retry
// timer.
void MobAdsNetwork::HandleInterstitialClosed() {
  Log::debug("HandleInterstitialClosed event received");
  if (interstitial) detachFive(*interstitial);
  LoadInterstitial();
}

// --- Rewarded ad ----------------------------------------------------------------------

void MobAdsNetwork::CreateAndLoadRewardedAd() {
  if (rewardedAd) rewardedAd->Destroy();
  rewardedAd = network().CreateRewarded(RewardedVideoId);
  RewardedAd& ad = *rewardedAd;
  ad.OnAdLoaded.connect(onGame("ads: rewarded loaded", [](MobAdsNetwork& m) {
    m.succeeded(kRewarded);
    Log::debug("RewardedAdLoaded event received");
  }));
  ad.OnAdFailedToLoad.connect(
      onGameWithMessage("ads: rewarded failed to load",
                        [](MobAdsNetwork& m, const std::string& msg) { m.HandleRewardedFailedToLoad(msg); }));
  ad.OnAdOpening.connect(
      onGame("ads: rewarded opening", [](MobAdsNetwork&) { Log::debug("RewardedAdOpening event received"); }));
  ad.OnAdFailedToShow.connect(
      onGameWithMessage("ads: rewarded failed to show",
                        [](MobAdsNetwork& m, const std::string& msg) { m.HandleRewardedFailedToShow(msg); }));
  ad.OnUserEarnedReward.connect(
      onGame("ads: rewarded reward earned", [](MobAdsNetwork& m) { m.HandleUserEarnedReward(); }));
  ad.OnAdClosed.connect(onGame("ads: rewarded closed", [](MobAdsNetwork& m) { m.HandleRewardedClosed(); }));
  ad.OnAdClicked.connect(onGameWithMessage(
      "ads: rewarded clicked", [](MobAdsNetwork& m, const std::string& page) { m.HandleAdClicked(page); }));
  ad.LoadAd(requestFor(kRewarded));
}

// Success is kept until the network reports an earned reward. Fail runs before this returns when
// there is no ad or it is not loaded yet, and later if showing fails. Either callback may be
// empty.
void MobAdsNetwork::ShowRewardedAd(std::function<void()> Success, std::function<void()> Fail) {
  if (!rewardedAd) {
    if (Fail) Fail();
    return;
  }
  successAction = std::move(Success);
  failAction = std::move(Fail);
  if (rewardedAd->IsLoaded()) {
    rewardedAd->Show();
  } else {
    // Moved out and cleared before the call, so that a callback which calls ShowRewardedAd() again
    // stores new actions that are not wiped afterwards.
    auto fail = std::move(failAction);
    successAction = nullptr;
    failAction = nullptr;
    if (fail) fail();
    Log::debug("Rewarded ad is not ready yet");
  }
}

// The reward is granted once per show, whichever of earned and closed comes first.
void MobAdsNetwork::HandleUserEarnedReward() {
  auto success = std::move(successAction);
  successAction = nullptr;
  failAction = nullptr;
  if (success) success();
}

// Requests a new ad with no retry wait, because it was the show that failed and not a load.
void MobAdsNetwork::HandleRewardedFailedToShow(const std::string& message) {
  if (rewardedAd) detachSix(*rewardedAd);
  auto fail = std::move(failAction);
  successAction = nullptr;
  failAction = nullptr;
  if (fail) fail();
  CreateAndLoadRewardedAd();
  Log::debug("RewardedAdFailedToShow event received with message: " + message);
}

// The stored actions are not touched here: ShowRewardedAd() has already settled a request made
// while the ad was still loading.
void MobAdsNetwork::HandleRewardedFailedToLoad(const std::string& message) {
  if (rewardedAd) detachSix(*rewardedAd);
  failed(kRewarded);  // the same unit again, after a growing wait
  Log::debug("RewardedAdFailedToLoad event received with message: " + message);
}

void MobAdsNetwork::HandleRewardedClosed() {
  if (rewardedAd) detachSix(*rewardedAd);
  CreateAndLoadRewardedAd();
  Log::debug("RewardedAdClosed event received");
}

void MobAdsNetwork::RateUs() { engine().services().openUrl("market://details?id=" + PackageName); }

}  // namespace fizz
