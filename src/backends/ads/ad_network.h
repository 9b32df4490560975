// AdNetwork: the local stand-in for a mobile ad network. It offers what the
// game's ad facade relies on: initialization with a completion callback, a
// mediation partner's consent flag, the pause-while-showing setting, and
// banner, interstitial and rewarded ads to load, show, hide and destroy, with
// their events. Its behaviour is configurable (fill rate, load time,
// failures) and every request it receives is recorded for tests.
//
// Threads: events and the initialization callback run on the network's own
// thread, like a real network's. That thread works in lock-step with the
// game's frames: at step 0 of each frame (the overlay layer's update) the
// network's clock advances by the unscaled frame time and the game thread
// waits while the network's thread delivers every event due by then. So an
// event lands in the same frame in every run and a replay stays exact; the
// handlers still must hand their work to the game thread (Engine::post),
// which then runs it in that same step 0.
//
// Drawing: a shown interstitial or rewarded ad covers the window, with a
// close button that works once `closeAfterSeconds` have passed (5 s at the
// most), or with the back key from then on; the back key never reaches the
// game while it shows. A tap on the ad itself is its click: the ad reports
// the advertiser's page (OnAdClicked) and ends as if closed, its reward
// earned only once the close button worked; the network opens nothing. Game sound is paused while it shows. A loaded banner that is not
// hidden is a strip across the top of the view; it takes no touches.
//
// One network per engine (of()); it lives in the engine's overlay layer.
// Game thread for everything but the events.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "backends/ads/ad_objects.h"
#include "engine/overlay_layer.h"

namespace fizz {

class Engine;

enum class AdKind { Banner, Interstitial, Rewarded };
const char* adKindName(AdKind kind);  // "banner", "interstitial", "rewarded"

struct AdNetworkConfig {
  static constexpr float kMaxCloseAfter = 5;  // seconds: a shown ad can always be closed by then
  float fillRate = 1;                         // share of loads that fill, 0..1, spread evenly (0.5: every second)
  float loadSeconds = 0.5f;                   // from a load to its loaded or failed event
  float initSeconds = 0.25f;                  // from Initialize to its completion
  float closeAfterSeconds = 1;                // a shown ad's close button works after this (0..5)
  int failNext = 0;                           // the next N loads fail whatever the fill rate
  bool offline = false;                       // every load fails ("Network error")
  bool failToShow = false;                    // showing a rewarded ad fails (its failed-to-show event)
  bool rewardAfterClose = false;              // the reward event comes after the closed event
  std::string noFillMessage = "No fill";
};

// Brings out-of-range values to the nearest end of their range; what was
// wrong ("fillRate must be from 0 to 1"), or "".
std::string fixAdNetworkConfig(AdNetworkConfig& config);

// What a load that fills serves: personalised only when the request allows
// it (no "npa" extra and no child-directed flag), of the rating it accepts
// (the whole inventory, "MA", when it names none).
struct AdCreative {
  bool personalised = false;
  MaxAdContentRating rating = MaxAdContentRating::Unspecified;
};
AdCreative creativeFor(const AdRequest& request);

struct AdRequestRecord {
  AdKind kind;
  std::string unit;
  AdRequest request;
  bool filled = false;
  AdCreative served;  // when filled
};

class AdNetwork : public OverlayPanel {
 public:
  // The engine's network, made on first use.
  static AdNetwork& of(Engine& engine);
  explicit AdNetwork(Engine& engine);
  ~AdNetwork() override;

  // Out-of-range values are brought into range (and said so in `problems`).
  void configure(const AdNetworkConfig& config, std::string* problems = nullptr);
  AdNetworkConfig config() const;

  // --- The network's operations ----------------------------------------------------
  // onComplete runs on the network's thread after initSeconds.
  void Initialize(std::function<void()> onComplete);
  void SetMediationConsent(bool consent);
  void SetPauseAppWhileShowing(bool on);
  std::shared_ptr<BannerAd> CreateBanner(const std::string& unit, AdSize size, AdPosition position);
  std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& unit);
  std::shared_ptr<RewardedAd> CreateRewarded(const std::string& unit);

  // --- Inspection (tests, the driver, the bot) ----------------------------------
  std::vector<AdRequestRecord> requests() const;
  int initializations() const;
  bool mediationConsent() const;
  bool mediationConsentSet() const;
  bool pauseAppWhileShowing() const;
  // "interstitial", "rewarded" or "" while no full-screen ad shows.
  std::string showing() const;
  std::string showingUnit() const;
  // Seconds the shown ad has been up.
  float shownSeconds() const;
  bool closeReady() const;
  // The close button in screen pixels (min, max); empty while nothing shows.
  bool closeButton(Vec2& min, Vec2& max) const;
  // Presses the close button; false when nothing shows or it does not work yet.
  bool close();
  // Taps the shown ad itself (its click); false when nothing shows.
  bool click();
  // The advertiser's page an ad of this unit links to (never opened by the network).
  static std::string advertiserPage(const std::string& unit);
  bool bannerShown() const;
  // Whether the network has paused the game's sound (while a full-screen ad shows).
  bool soundPaused() const;
  // Events and callbacks run on the network's thread so far.
  int eventsDelivered() const;

  // --- Overlay panel ---------------------------------------------------------------
  void update(float unscaledDt) override;
  void draw(DrawList& list) override;
  bool press(Vec2 screen) override;
  void release(Vec2 screen) override;
  // While a full-screen ad shows the back key is its own: it closes the ad once the close button works.
  bool back() override;
  void newProcess() override;

  struct Core;  // shared with the ad objects (ad_network.cpp)

 private:
  Engine& engine_;
  std::shared_ptr<Core> core_;
};

}  // namespace fizz
