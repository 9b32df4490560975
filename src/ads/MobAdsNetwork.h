// MobAdsNetwork: the ad facade, the game's only way to the ads. The first
// facade object awakened survives every scene load and is `instance`; later
// copies remove themselves. The current ad of each kind is class-level, so
// every caller sees the same ads; each entry point does nothing while no ad
// of its kind exists.
#pragma once

#include <memory>

#include "ads/AdObjects.h"
#include "platform/script.h"

namespace fizz {

class MobAdsNetwork : public Script {
  FIZZ_SCRIPT(MobAdsNetwork)
 public:
  static Handle<MobAdsNetwork> instance;

  // The current ads; empty until the ad loading creates them.
  static std::shared_ptr<BannerAd> bannerView;
  static std::shared_ptr<InterstitialAd> interstitial;
  static std::shared_ptr<RewardedAd> rewardedAd;

  void showBanner();
  void HideBanner();
  // Shows the interstitial only if it has finished loading; nothing is queued.
  void ShowInterstitial();

  static void describe(ClassBuilder<MobAdsNetwork>& c);
  void awake() override;
};

}  // namespace fizz
