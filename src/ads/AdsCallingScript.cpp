// The ad test panel's buttons; the rewarded ad's outcome is counted on screen.
#include "ads/AdsCallingScript.h"

#include <string>

#include "ads/MobAdsNetwork.h"
#include "engine/ui.h"

namespace fizz {

// Test buttons that pass straight to the ad facade through MobAdsNetwork::instance, which is
// looked up again on each press; while no facade is registered a press does not reach any ad. The
// rewarded ad is the one call that reports back: its two callbacks lead to the counting methods,
// which write the new totals to the screen texts.
void AdsCallingScript::describe(ClassBuilder<AdsCallingScript>& c) {
  c.field("success", &AdsCallingScript::success);
  c.field("fails", &AdsCallingScript::fails);
  c.field("successCount", &AdsCallingScript::successCount);
  c.field("failCOunt", &AdsCallingScript::failCOunt);
  c.method("InitializeAds", &AdsCallingScript::InitializeAds);
  c.method("ShowIntersitial", &AdsCallingScript::ShowIntersitial);
  c.method("ShowBanner", &AdsCallingScript::ShowBanner);
  c.method("HideBanner", &AdsCallingScript::HideBanner);
  c.method("ShowRewardedAd", &AdsCallingScript::ShowRewardedAd);
  c.method("RewardSuccessfull", &AdsCallingScript::RewardSuccessfull);
  c.method("RewardFailed", &AdsCallingScript::RewardFailed);
}

void AdsCallingScript::InitializeAds() {
  if (MobAdsNetwork* ads = MobAdsNetwork::instance.get()) ads->InitializeAds();
  if (UiText* t = successCount.get()) t->text = "0";
  if (UiText* t = failCOunt.get()) t->text = "0";
}

void AdsCallingScript::ShowIntersitial() {
  if (MobAdsNetwork* ads = MobAdsNetwork::instance.get()) ads->ShowInterstitial();
}

void AdsCallingScript::ShowBanner() {
  if (MobAdsNetwork* ads = MobAdsNetwork::instance.get()) ads->showBanner();
}

void AdsCallingScript::HideBanner() {
  if (MobAdsNetwork* ads = MobAdsNetwork::instance.get()) ads->HideBanner();
}

void AdsCallingScript::ShowRewardedAd() {
  MobAdsNetwork* ads = MobAdsNetwork::instance.get();
  if (!ads) return;
  // The facade stores the callbacks and survives scene loads, so they may run after this panel is
  // gone. The handle then yields null and the outcome is dropped.
  Handle<AdsCallingScript> self = this;
  // With no rewarded ad loaded, the fail callback runs inside this call, so fails has already
  // grown when it returns.
  ads->ShowRewardedAd(
      [self] {
        if (AdsCallingScript* s = self.get()) s->RewardSuccessfull();
      },
      [self] {
        if (AdsCallingScript* s = self.get()) s->RewardFailed();
      });
}

void AdsCallingScript::RewardSuccessfull() {
  // Counts even when no text is attached.
  ++success;
  if (UiText* t = successCount.get()) t->text = std::to_string(success);
}

void AdsCallingScript::RewardFailed() {
  ++fails;
  if (UiText* t = failCOunt.get()) t->text = std::to_string(fails);
}

}  // namespace fizz
