// The operations the ad facade's entry points use on the SDK's ads: show and
// hide a banner, ask a full-screen ad whether it has loaded and show it. The
// loading side (requests, events, reloading) creates the objects behind them.
#pragma once

namespace fizz {

class BannerAd {
 public:
  virtual ~BannerAd() = default;
  virtual void Show() = 0;
  virtual void Hide() = 0;
};

class InterstitialAd {
 public:
  virtual ~InterstitialAd() = default;
  virtual bool IsLoaded() const = 0;
  virtual void Show() = 0;
};

class RewardedAd {
 public:
  virtual ~RewardedAd() = default;
  virtual bool IsLoaded() const = 0;
  virtual void Show() = 0;
};

}  // namespace fizz
