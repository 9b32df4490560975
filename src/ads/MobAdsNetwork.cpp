// The facade's awake rule (the first facade wins) and its three entry points.
// Assumes the facade sits on a root object of "Main Menu".
#include "ads/MobAdsNetwork.h"

#include "platform/engine.h"

namespace fizz {

Handle<MobAdsNetwork> MobAdsNetwork::instance;
std::shared_ptr<BannerAd> MobAdsNetwork::bannerView;
std::shared_ptr<InterstitialAd> MobAdsNetwork::interstitial;
std::shared_ptr<RewardedAd> MobAdsNetwork::rewardedAd;

void MobAdsNetwork::describe(ClassBuilder<MobAdsNetwork>& c) {
  c.method("showBanner", &MobAdsNetwork::showBanner);
  c.method("HideBanner", &MobAdsNetwork::HideBanner);
  c.method("ShowInterstitial", &MobAdsNetwork::ShowInterstitial);
  c.state("instance", &MobAdsNetwork::instance);
  c.onReset([] {
    bannerView.reset();
    interstitial.reset();
    rewardedAd.reset();
  });
}

void MobAdsNetwork::awake() {
  if (!instance) {
    engine().keepAcrossLoads(object());
    instance = this;
  } else {
    engine().destroy(object());
  }
}

void MobAdsNetwork::showBanner() {
  if (bannerView) bannerView->Show();
}

void MobAdsNetwork::HideBanner() {
  if (bannerView) bannerView->Hide();
}

void MobAdsNetwork::ShowInterstitial() {
  if (interstitial && interstitial->IsLoaded()) interstitial->Show();
}

}  // namespace fizz
