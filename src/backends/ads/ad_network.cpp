// The ad network stand-in: the ad objects, the network's thread with its job
// list (events due at a time on the network's clock), and the full-screen ad
// and banner the overlay layer draws. Jobs of an ad that was destroyed, or
// reloaded since, or of an earlier process, are dropped unrun.
#include "backends/ads/ad_network.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <thread>

#include "engine/backend/draw_list.h"
#include "engine/engine.h"
#include "engine/inplace_function.h"
#include "engine/sound.h"
#include "engine/ui.h"

namespace fizz {

const char* adKindName(AdKind kind) {
  switch (kind) {
    case AdKind::Banner:
      return "banner";
    case AdKind::Interstitial:
      return "interstitial";
    case AdKind::Rewarded:
      return "rewarded";
  }
  return "?";
}

const char* maxAdContentRatingName(MaxAdContentRating rating) {
  switch (rating) {
    case MaxAdContentRating::Unspecified:
      return "";
    case MaxAdContentRating::G:
      return "G";
    case MaxAdContentRating::PG:
      return "PG";
    case MaxAdContentRating::T:
      return "T";
    case MaxAdContentRating::MA:
      return "MA";
  }
  return "";
}

AdCreative creativeFor(const AdRequest& r) {
  AdCreative c;
  c.personalised = !r.extras.count("npa") && !r.tagForChildDirectedTreatment && !r.tagForUnderAgeOfConsent;
  c.rating = r.maxAdContentRating == MaxAdContentRating::Unspecified ? MaxAdContentRating::MA : r.maxAdContentRating;
  return c;
}

std::string AdNetwork::advertiserPage(const std::string& unit) { return "https://advertiser.invalid/" + unit; }

namespace {
constexpr const char* kPanelName = "ads";
constexpr float kCloseSize = 96;  // reference pixels (of 1500 x 1000)
constexpr float kCloseMargin = 24;
constexpr float kBannerHeight = 64;
constexpr Color kFrame{0.133f, 0.141f, 0.157f, 1};  // the ads' dark frame (#222428)

// The "Ad" mark: white letters on a black plate with a white rim.
void badge(DrawList& list, Vec2 min, Vec2 max, float pixels) {
  const float rim = pixels * 0.06f;
  OverlayLayer::solid(list, min, max, {1, 1, 1, 1});
  OverlayLayer::solid(list, {min.x + rim, min.y + rim}, {max.x - rim, max.y - rim}, {0.05f, 0.05f, 0.06f, 1});
  OverlayLayer::text(list, "Ad", min, max, pixels, {1, 1, 1, 1});
}

// What every stand-in ad shares; the counters are read on the network's thread.
struct AdState {
  AdKind kind;
  std::string unit;
  std::atomic<std::uint64_t> loadSerial{0};
  std::atomic<bool> loaded{false};
  std::atomic<bool> destroyed{false};
};
}  // namespace

struct AdNetwork::Core {
  // A job or a closing call, its captures kept in place: scheduling an
  // ad's events allocates nothing.
  using Task = InplaceFunction<void(), 64>;

  explicit Core(Engine& e) : engine(&e) {
    jobs.reserve(32);
    shown.unit.reserve(64);
  }

  // --- Guarded by mutex ---
  std::mutex mutex;
  std::condition_variable wake;
  bool stop = false;
  std::uint64_t round = 0, doneRound = 0;
  double clock = 0;
  struct Job {
    double due;
    std::uint64_t order;
    std::uint64_t generation;
    Task fn;
  };
  std::vector<Job> jobs;
  std::uint64_t order = 0;
  std::uint64_t generation = 0;
  int delivered = 0;
  AdNetworkConfig config;
  std::vector<AdRequestRecord> requests;
  int initializations = 0;
  bool consent = false, consentSet = false, pauseWhileShowing = false;
  long long loads = 0, fills = 0;

  // --- Game thread only ---
  Engine* engine;
  struct Shown {
    AdKind kind = AdKind::Interstitial;
    std::string unit;
    std::weak_ptr<void> ad;
    Task onClose;  // schedules the closing events (the reward when `earned`)
    Task onClick;  // schedules the click event
  };
  bool showingAd = false;
  Shown shown;
  float shownFor = 0;
  bool audioPaused = false;
  bool pressOnClose = false, pressOnAd = false;
  bool earned = true;  // read by a closing call: the show ended with the close button, not early
  struct BannerRef {
    std::weak_ptr<void> ad;
    std::function<bool()> visible;
  };
  std::vector<BannerRef> banners;

  std::thread worker;

  // One guarded field, read under the lock.
  template <class T>
  T locked(T Core::*field) {
    std::lock_guard<std::mutex> lock(mutex);
    return this->*field;
  }

  void schedule(float delay, Task fn) {
    std::lock_guard<std::mutex> lock(mutex);
    jobs.push_back({clock + delay, order++, generation, std::move(fn)});
  }

  // Decides a load's outcome now (game thread), so it does not depend on timing.
  bool decideFill(std::string& message) {
    std::lock_guard<std::mutex> lock(mutex);
    ++loads;
    if (config.offline) {
      message = "Network error";
      return false;
    }
    if (config.failNext > 0) {
      --config.failNext;
      message = "Internal error";
      return false;
    }
    const long long want = static_cast<long long>(std::floor(static_cast<double>(loads) * config.fillRate + 1e-9));
    if (want > fills) {
      ++fills;
      return true;
    }
    message = config.noFillMessage;
    return false;
  }

  void record(AdKind kind, const std::string& unit, const AdRequest& request, bool filled) {
    std::lock_guard<std::mutex> lock(mutex);
    requests.push_back({kind, unit, request, filled, filled ? creativeFor(request) : AdCreative{}});
  }

  float loadSeconds() {
    std::lock_guard<std::mutex> lock(mutex);
    return config.loadSeconds;
  }

  void pauseSound(bool pause) {
    if (pause == audioPaused) return;
    audioPaused = pause;
    engine->audio().setPaused(pause);
  }

  void show(AdKind kind, const std::string& unit, std::weak_ptr<void> ad, Task onClose, Task onClick) {
    showingAd = true;
    shown.kind = kind;
    shown.unit.assign(unit);  // into the reserved storage
    shown.ad = std::move(ad);
    shown.onClose = std::move(onClose);
    shown.onClick = std::move(onClick);
    shownFor = 0;
    pressOnClose = pressOnAd = false;
    pauseSound(true);
  }

  // Ends the show; `runClose` schedules the closing events, with the reward when `byClose`.
  void endShow(bool runClose, bool byClose = true) {
    if (!showingAd) return;
    showingAd = false;
    Task onClose = std::move(shown.onClose);
    shown.kind = AdKind::Interstitial;
    shown.unit.clear();
    shown.ad.reset();
    shown.onClose = nullptr;
    shown.onClick = nullptr;
    pauseSound(false);
    earned = byClose;
    if (runClose && onClose) onClose();
    earned = true;
  }

  void run() {
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
      wake.wait(lock, [&] { return stop || round != doneRound; });
      if (stop) return;
      runDue(lock);
      doneRound = round;
      wake.notify_all();
    }
  }

  // True when a job is due by now (the lock held).
  bool anyDue() const {
    for (const Job& job : jobs)
      if (job.due <= clock) return true;
    return false;
  }

  // Delivers every job due by now, in due order (the lock held on entry).
  void runDue(std::unique_lock<std::mutex>& lock) {
    for (;;) {
      auto due = jobs.end();
      for (auto it = jobs.begin(); it != jobs.end(); ++it)
        if (it->due <= clock &&
            (due == jobs.end() || it->due < due->due || (it->due == due->due && it->order < due->order)))
          due = it;
      if (due == jobs.end()) break;
      Job job = std::move(*due);
      jobs.erase(due);
      if (job.generation != generation) continue;
      lock.unlock();
      job.fn();
      lock.lock();
      ++delivered;
    }
  }
};

namespace {

using Core = AdNetwork::Core;

// Starts a load: records the request, decides the outcome and schedules the
// event; a newer load or a destroy makes the pending one void.
template <class Ad>
void startLoad(const std::shared_ptr<Core>& core, Ad& self, AdState& st, const AdRequest& request) {
  if (st.destroyed) return;
  std::string message;
  const bool fill = core->decideFill(message);
  core->record(st.kind, st.unit, request, fill);
  const std::uint64_t serial = ++st.loadSerial;
  st.loaded = false;
  std::weak_ptr<Ad> weak = std::static_pointer_cast<Ad>(self.shared_from_this());
  core->schedule(core->loadSeconds(), [weak, serial, fill, message] {
    auto ad = weak.lock();
    if (!ad || ad->state.destroyed || ad->state.loadSerial != serial) return;
    if (fill) {
      ad->state.loaded = true;
      ad->OnAdLoaded.emit();
    } else {
      ad->OnAdFailedToLoad.emit(message);
    }
  });
}

// A job that runs one of the ad's events, unless the ad is destroyed by then.
template <class Ad, class Event>
auto emitJob(std::weak_ptr<Ad> weak, Event event) {
  return [weak, event] {
    if (auto ad = weak.lock(); ad && !ad->state.destroyed) ((*ad).*event).emit();
  };
}

// The closing call that schedules a shown ad's click event.
template <class Ad>
Core::Task clickJob(const std::shared_ptr<Core>& core, std::weak_ptr<Ad> weak) {
  return [core, weak] {
    core->schedule(0, [weak] {
      if (auto ad = weak.lock(); ad && !ad->state.destroyed)
        ad->OnAdClicked.emit(AdNetwork::advertiserPage(ad->state.unit));
    });
  };
}

// What every stand-in ad object `Self` of the game's ad class `Base` shares.
template <class Self, class Base, AdKind kKind>
class StandInAd : public Base, public std::enable_shared_from_this<Self> {
 public:
  StandInAd(std::shared_ptr<Core> core, std::string unit) : core_(std::move(core)) {
    state.kind = kKind;
    state.unit = std::move(unit);
  }
  void LoadAd(const AdRequest& request) override { startLoad(core_, static_cast<Self&>(*this), state, request); }
  AdState state;

 protected:
  std::shared_ptr<Core> core_;
};

class StandInBanner : public StandInAd<StandInBanner, BannerAd, AdKind::Banner> {
 public:
  using StandInAd::StandInAd;
  void Show() override { visible_ = true; }
  void Hide() override { visible_ = false; }
  void Destroy() override {
    state.destroyed = true;
    state.loaded = false;
  }
  bool shownNow() const { return visible_ && state.loaded && !state.destroyed; }

 private:
  bool visible_ = true;  // a banner shows once loaded unless hidden
};

// A full-screen ad: destroying it while it shows ends the show.
template <class Self, class Base, AdKind kKind>
class FullScreenStandIn : public StandInAd<Self, Base, kKind> {
 public:
  using StandInAd<Self, Base, kKind>::StandInAd;
  bool IsLoaded() const override { return this->state.loaded && !this->state.destroyed; }
  void Destroy() override {
    this->state.destroyed = true;
    this->state.loaded = false;
    auto& core = *this->core_;
    if (core.showingAd && core.shown.ad.lock().get() == static_cast<void*>(static_cast<Self*>(this)))
      core.endShow(false);
  }
};

class StandInInterstitial : public FullScreenStandIn<StandInInterstitial, InterstitialAd, AdKind::Interstitial> {
 public:
  using FullScreenStandIn::FullScreenStandIn;
  void Show() override {
    if (!IsLoaded() || core_->showingAd) return;
    state.loaded = false;  // an ad shows once
    std::weak_ptr<StandInInterstitial> weak = shared_from_this();
    auto core = core_;
    core_->show(
        AdKind::Interstitial, state.unit, weak,
        [core, weak] { core->schedule(0, emitJob(weak, &StandInInterstitial::OnAdClosed)); }, clickJob(core_, weak));
    core_->schedule(0, emitJob(weak, &StandInInterstitial::OnAdOpening));
  }
};

class StandInRewarded : public FullScreenStandIn<StandInRewarded, RewardedAd, AdKind::Rewarded> {
 public:
  using FullScreenStandIn::FullScreenStandIn;
  void Show() override {
    if (state.destroyed) return;
    std::weak_ptr<StandInRewarded> weak = shared_from_this();
    bool failToShow;
    {
      std::lock_guard<std::mutex> lock(core_->mutex);
      failToShow = core_->config.failToShow;
    }
    if (!IsLoaded() || core_->showingAd || failToShow) {
      const char* why = !IsLoaded()        ? "The ad is not loaded"
                        : core_->showingAd ? "Another ad is showing"
                                           : "The ad failed to show";
      core_->schedule(0, [weak, why] {
        if (auto ad = weak.lock(); ad && !ad->state.destroyed) ad->OnAdFailedToShow.emit(why);
      });
      return;
    }
    state.loaded = false;
    auto core = core_;
    auto closing = [core, weak] {
      bool after;
      {
        std::lock_guard<std::mutex> lock(core->mutex);
        after = core->config.rewardAfterClose;
      }
      auto reward = emitJob(weak, &StandInRewarded::OnUserEarnedReward);
      auto closed = emitJob(weak, &StandInRewarded::OnAdClosed);
      // Watched to the close button: the reward is earned; a click before it earns none.
      if (!core->earned) {
        core->schedule(0, closed);
      } else if (after) {
        core->schedule(0, closed);
        core->schedule(0, reward);
      } else {
        core->schedule(0, reward);
        core->schedule(0, closed);
      }
    };
    core_->show(AdKind::Rewarded, state.unit, weak, closing, clickJob(core_, weak));
    core_->schedule(0, emitJob(weak, &StandInRewarded::OnAdOpening));
  }
};

}  // namespace

AdNetwork& AdNetwork::of(Engine& engine) {
  if (auto* p = dynamic_cast<AdNetwork*>(engine.overlayLayer().find(kPanelName))) return *p;
  return static_cast<AdNetwork&>(engine.overlayLayer().add(kPanelName, std::make_unique<AdNetwork>(engine)));
}

AdNetwork::AdNetwork(Engine& engine) : engine_(engine), core_(std::make_shared<Core>(engine)) {
  // The ads' pictures are named in the art table now, so the first ad shown
  // does not allocate their entries mid-play.
  for (const char* art : {"art/ads/banner.svg", "art/ads/ad_card.svg", "art/ads/ad_card_rewarded.svg",
                          "art/ads/close_button.svg", "art/ads/close_wait.svg"})
    ArtTable::intern(art);
#ifndef __EMSCRIPTEN__  // the browser build has one thread: update() delivers there
  core_->worker = std::thread([c = core_.get()] { c->run(); });
#endif
}

AdNetwork::~AdNetwork() {
  {
    std::lock_guard<std::mutex> lock(core_->mutex);
    core_->stop = true;
    core_->jobs.clear();
  }
  core_->wake.notify_all();
  if (core_->worker.joinable()) core_->worker.join();
  core_->pauseSound(false);
}

std::string fixAdNetworkConfig(AdNetworkConfig& c) {
  std::string said;
  auto clamp = [&](float& v, float lo, float hi, const char* name) {
    if (!std::isfinite(v) || v < lo || v > hi) {
      const float fixed = std::isfinite(v) ? std::clamp(v, lo, hi) : lo;
      char line[160];
      std::snprintf(line, sizeof line, "%s%s must be from %g to %g", said.empty() ? "" : "; ", name,
                    static_cast<double>(lo), static_cast<double>(hi));
      said += line;
      v = fixed;
    }
  };
  clamp(c.fillRate, 0, 1, "fillRate");
  clamp(c.loadSeconds, 0, 600, "loadSeconds");
  clamp(c.initSeconds, 0, 600, "initSeconds");
  clamp(c.closeAfterSeconds, 0, AdNetworkConfig::kMaxCloseAfter, "closeAfterSeconds");
  if (c.failNext < 0) {
    said += std::string(said.empty() ? "" : "; ") + "failNext must not be negative";
    c.failNext = 0;
  }
  return said;
}

void AdNetwork::configure(const AdNetworkConfig& in, std::string* problems) {
  AdNetworkConfig c = in;
  const std::string said = fixAdNetworkConfig(c);
  {
    std::lock_guard<std::mutex> lock(core_->mutex);
    core_->config = c;
  }
  if (problems) *problems = said;
}

AdNetworkConfig AdNetwork::config() const { return core_->locked(&Core::config); }

void AdNetwork::Initialize(std::function<void()> onComplete) {
  float delay;
  {
    std::lock_guard<std::mutex> lock(core_->mutex);
    ++core_->initializations;
    delay = core_->config.initSeconds;
  }
  core_->schedule(delay, [fn = std::move(onComplete)] {
    if (fn) fn();
  });
}

void AdNetwork::SetMediationConsent(bool consent) {
  std::lock_guard<std::mutex> lock(core_->mutex);
  core_->consent = consent;
  core_->consentSet = true;
}

void AdNetwork::SetPauseAppWhileShowing(bool on) {
  std::lock_guard<std::mutex> lock(core_->mutex);
  core_->pauseWhileShowing = on;
}

std::shared_ptr<BannerAd> AdNetwork::CreateBanner(const std::string& unit, AdSize, AdPosition) {
  auto ad = std::make_shared<StandInBanner>(core_, unit);
  std::weak_ptr<StandInBanner> weak = ad;
  auto& list = core_->banners;
  list.erase(std::remove_if(list.begin(), list.end(), [](const Core::BannerRef& b) { return b.ad.expired(); }),
             list.end());
  list.push_back({ad, [weak] {
                    auto b = weak.lock();
                    return b && b->shownNow();
                  }});
  return ad;
}

std::shared_ptr<InterstitialAd> AdNetwork::CreateInterstitial(const std::string& unit) {
  return std::make_shared<StandInInterstitial>(core_, unit);
}

std::shared_ptr<RewardedAd> AdNetwork::CreateRewarded(const std::string& unit) {
  return std::make_shared<StandInRewarded>(core_, unit);
}

std::vector<AdRequestRecord> AdNetwork::requests() const { return core_->locked(&Core::requests); }

int AdNetwork::initializations() const { return core_->locked(&Core::initializations); }

bool AdNetwork::mediationConsent() const { return core_->locked(&Core::consent); }

bool AdNetwork::mediationConsentSet() const { return core_->locked(&Core::consentSet); }

bool AdNetwork::pauseAppWhileShowing() const { return core_->locked(&Core::pauseWhileShowing); }

int AdNetwork::eventsDelivered() const { return core_->locked(&Core::delivered); }

std::string AdNetwork::showing() const { return core_->showingAd ? adKindName(core_->shown.kind) : ""; }
std::string AdNetwork::showingUnit() const { return core_->showingAd ? core_->shown.unit : ""; }
float AdNetwork::shownSeconds() const { return core_->showingAd ? core_->shownFor : 0; }

bool AdNetwork::closeReady() const { return core_->showingAd && core_->shownFor >= config().closeAfterSeconds; }

bool AdNetwork::closeButton(Vec2& min, Vec2& max) const {
  if (!core_->showingAd) return false;
  const Viewport vp = engine_.viewport();
  const float s = vp.width / kCanvasWidth;
  max = {vp.x + vp.width - kCloseMargin * s, vp.y + vp.height - kCloseMargin * s};
  min = {max.x - kCloseSize * s, max.y - kCloseSize * s};
  return true;
}

bool AdNetwork::close() {
  if (!closeReady()) return false;
  core_->endShow(true);
  return true;
}

bool AdNetwork::click() {
  if (!core_->showingAd) return false;
  Core::Task onClick = std::move(core_->shown.onClick);
  if (onClick) onClick();  // the click comes before the closing events
  core_->endShow(true, closeReady());
  return true;
}

bool AdNetwork::soundPaused() const { return core_->audioPaused; }

bool AdNetwork::bannerShown() const {
  for (const auto& b : core_->banners)
    if (b.visible()) return true;
  return false;
}

void AdNetwork::update(float unscaledDt) {
  if (core_->showingAd) core_->shownFor += unscaledDt;
  std::unique_lock<std::mutex> lock(core_->mutex);
  core_->clock += unscaledDt;
  const std::uint64_t round = ++core_->round;
#ifdef __EMSCRIPTEN__
  core_->runDue(lock);  // the same round, on this thread
  core_->doneRound = round;
  return;
#endif
  // The worker is woken only for a frame with a job due: the others would
  // have it find nothing to do while this thread waits for it.
  if (!core_->anyDue()) {
    core_->doneRound = round;
    return;
  }
  core_->wake.notify_all();
  core_->wake.wait(lock, [&] { return core_->doneRound == round || core_->stop; });
}

void AdNetwork::draw(DrawList& list) {
  const Viewport vp = engine_.viewport();
  const float s = vp.width / kCanvasWidth;
  // The ads' own look, unlike the game's: a dark frame, flat greys and brick,
  // no outlines, and a large black "Ad" badge at the top left.
  if (!core_->showingAd && bannerShown()) {
    const Vec2 min{vp.x, vp.y + vp.height - kBannerHeight * s};
    const Vec2 max{vp.x + vp.width, vp.y + vp.height};
    OverlayLayer::picture(list, "art/ads/banner.svg", min, max);
    badge(list, {min.x + 14 * s, min.y + 8 * s}, {min.x + 150 * s, max.y - 8 * s}, 44 * s);
  }
  if (!core_->showingAd) return;
  const Vec2 window = engine_.windowSize();
  OverlayLayer::solid(list, {0, 0}, window, kFrame);
  const bool rewarded = core_->shown.kind == AdKind::Rewarded;
  OverlayLayer::picture(list, rewarded ? "art/ads/ad_card_rewarded.svg" : "art/ads/ad_card.svg", {vp.x, vp.y},
                        {vp.x + vp.width, vp.y + vp.height});
  badge(list, {vp.x + 70 * s, vp.y + vp.height - 200 * s}, {vp.x + 330 * s, vp.y + vp.height - 70 * s}, 96 * s);
  Vec2 cmin, cmax;
  closeButton(cmin, cmax);
  if (closeReady()) {
    OverlayLayer::picture(list, "art/ads/close_button.svg", cmin, cmax);
  } else {
    const int left = static_cast<int>(std::ceil(config().closeAfterSeconds - core_->shownFor));
    OverlayLayer::picture(list, "art/ads/close_wait.svg", cmin, cmax);
    OverlayLayer::text(list, std::to_string(std::max(left, 1)), cmin, cmax, 48 * s, {1, 1, 1, 1});
  }
}

bool AdNetwork::press(Vec2 screen) {
  if (!core_->showingAd) return false;  // the banner takes no touches
  Vec2 min, max;
  closeButton(min, max);
  core_->pressOnClose = screen.x >= min.x && screen.x <= max.x && screen.y >= min.y && screen.y <= max.y;
  core_->pressOnAd = !core_->pressOnClose;
  return true;  // a full-screen ad takes every touch
}

// A press and release on the close button closes the ad (once it works);
// both on the ad itself are its click.
void AdNetwork::release(Vec2 screen) {
  Vec2 min, max;
  const bool shows = closeButton(min, max);
  const bool over = shows && screen.x >= min.x && screen.x <= max.x && screen.y >= min.y && screen.y <= max.y;
  if (core_->pressOnClose && over)
    close();
  else if (core_->pressOnAd && shows && !over)
    click();
  core_->pressOnClose = core_->pressOnAd = false;
}

bool AdNetwork::back() {
  if (!core_->showingAd) return false;
  close();  // does nothing until the close button works
  return true;
}

void AdNetwork::newProcess() {
  core_->endShow(false);
  core_->banners.clear();
  std::lock_guard<std::mutex> lock(core_->mutex);
  ++core_->generation;
  core_->jobs.clear();
  core_->requests.clear();
  core_->initializations = 0;
  core_->consent = core_->consentSet = core_->pauseWhileShowing = false;
  core_->loads = core_->fills = 0;
}

}  // namespace fizz
