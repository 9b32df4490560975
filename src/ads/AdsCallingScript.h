// AdsCallingScript: a hidden panel of test buttons in the main menu that
// drives the facade by hand (the driver can show it): initialize, show the
// interstitial, show and hide the banner, show a rewarded ad and count its
// successes and failures.
#pragma once

#include "engine/script.h"

namespace fizz {

class UiText;

class AdsCallingScript : public Script {
  FIZZ_SCRIPT(AdsCallingScript)
 public:
  int success = 0;
  int fails = 0;
  Handle<UiText> successCount;
  Handle<UiText> failCOunt;

  void InitializeAds();
  void ShowIntersitial();
  void ShowBanner();
  void HideBanner();
  void ShowRewardedAd();
  void RewardSuccessfull();
  void RewardFailed();

  static void describe(ClassBuilder<AdsCallingScript>& c);
};

}  // namespace fizz
