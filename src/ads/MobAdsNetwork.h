// MobAdsNetwork: the ad facade, the game's only way to the ad network. The
// first facade object awakened survives every scene load and is `instance`;
// later copies remove themselves. The current ad of each kind is class-level,
// so every caller sees the same ads; each entry point does nothing while no
// ad of its kind exists.
//
// The loading side initializes the network once, builds every request (with
// the non-personalised extra the stored consent asks for, and always the
// flags of an app made for children), keeps a banner,
// an interstitial (rotating through InterstitialIds) and a rewarded ad
// loaded, and writes one line per network event. The network reports its
// events on its own thread; every handler here only posts the work to the
// game thread (Engine::post), where the reaction runs.
//
// A changed consent answer applies at once (ConsentChanged): the mediation
// partner's flag follows it and every ad requested under the other answer is
// requested again. A tap on a shown ad opens nothing but the parent gate; the
// advertiser's page opens only once a grown-up passes it. While a grown-ups'
// panel or the gate covers the screen the banner is hidden.
//
// The unit ids and PackageName are deployment settings: the first facade
// reads them from assets/ads/deployment.json (see docs/ads.md).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/AdObjects.h"
#include "engine/script.h"

namespace fizz {

class MobAdsNetwork : public Script {
  FIZZ_SCRIPT(MobAdsNetwork)
 public:
  static constexpr const char* kDeploymentFile = "assets/ads/deployment.json";
  static constexpr float kFirstRetrySeconds = 2;  // a failed load retries after 2, 4, 8 ... s
  static constexpr float kMaxRetrySeconds = 64;

  static Handle<MobAdsNetwork> instance;

  // The current ads; empty until the ad loading creates them.
  static std::shared_ptr<BannerAd> bannerView;
  static std::shared_ptr<InterstitialAd> interstitial;
  static std::shared_ptr<RewardedAd> rewardedAd;

  std::string BannerID;
  std::string RewardedVideoId;
  std::vector<std::string> InterstitialIds;
  std::string PackageName;
  int interstitialCounter = -1;
  bool initialized = false;
  bool bannerUsed = true, intersitialUsed = true, rewardedAdUsed = true;
  std::function<void()> successAction, failAction;

  // --- Entry points --------------------------------------------------------------
  void showBanner();
  void HideBanner();
  // Shows the interstitial only if it has finished loading; nothing is queued.
  void ShowInterstitial();
  void InitializeAds();
  void ShowRewardedAd(std::function<void()> Success, std::function<void()> Fail);
  // Opens the game's page in the platform's store.
  void RateUs();
  // The stored "ConsentSet" has just been answered: applies it to the network
  // and to the ads already requested (a decline leaves no personalised ad).
  void ConsentChanged();
  // A pop-up, the policy page or the gate shows (`covered`) or no longer does:
  // the banner hides while any holder covers it. A destroyed holder covers no more.
  static void coverBanner(Script& holder, bool covered);
  static bool bannerCovered();

  // --- Loading -------------------------------------------------------------------
  AdRequest CreateAdRequest();
  void loadBanner();
  void LoadInterstitial(int id);
  void LoadInterstitial();
  void CreateAndLoadRewardedAd();

  // Seconds until the failed kind is loaded again (< 0: no retry waiting).
  float interstitialRetryIn() const { return retryIn_[kInterstitial]; }
  float rewardedRetryIn() const { return retryIn_[kRewarded]; }
  float bannerRetryIn() const { return retryIn_[kBanner]; }
  bool initializing() const { return initializing_; }

  static void describe(ClassBuilder<MobAdsNetwork>& c);
  void awake() override;
  void start() override;
  void frame() override;

 private:
  enum { kInterstitial = 0, kRewarded = 1, kBanner = 2, kKinds = 3 };

  void readDeployment();
  // The request for a load of `kind`; remembers whether it allowed personalised ads.
  AdRequest requestFor(int kind);
  // Shows or hides the banner as the game last asked and the covers allow
  // (`always`: even when that is what it did last).
  void applyBanner(bool always = false);
  void HandleAdClicked(const std::string& page);
  // Handlers on the game thread.
  void HandleInterstitialClosed();
  void HandleInterstitialFailedToLoad(const std::string& message);
  void HandleRewardedFailedToShow(const std::string& message);
  void HandleRewardedFailedToLoad(const std::string& message);
  void HandleRewardedClosed();
  void HandleUserEarnedReward();
  void onInitialized();
  void failed(int kind);
  void succeeded(int kind) { failStreak_[kind] = 0; }
  // A network-thread handler that runs `fn` on the game thread for this facade.
  std::function<void()> onGame(std::string label, std::function<void(MobAdsNetwork&)> fn);
  std::function<void(const std::string&)> onGameWithMessage(std::string label,
                                                            std::function<void(MobAdsNetwork&, const std::string&)> fn);

  bool initializing_ = false;
  bool noUnitReported_ = false;
  int failStreak_[kKinds] = {0, 0, 0};
  float retryIn_[kKinds] = {-1, -1, -1};
  bool personalised_[kKinds] = {false, false, false};  // what the current ad of each kind was requested with
  bool bannerWanted_ = true;                           // showBanner / HideBanner, as last called
  std::uint64_t bannerSerial_ = 0, appliedSerial_ = 0;
  bool appliedShown_ = true;
};

}  // namespace fizz
