// The ad network's objects as the game sees them: a request (keywords, text
// extras and the flags networks define for apps made for children), a banner, an interstitial and a rewarded ad, each with its
// events. Events are lists of handlers that the network runs on its own
// thread; whoever attaches a handler hands the work to the game thread
// (Engine::post) before touching game state.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace fizz {

// The most mature content a request accepts, the most general first.
enum class MaxAdContentRating { Unspecified, G, PG, T, MA };
const char* maxAdContentRatingName(MaxAdContentRating rating);  // "", "G", "PG", "T", "MA"

struct AdRequest {
  std::vector<std::string> keywords;
  std::map<std::string, std::string> extras;
  // The app is made for children: treat the request as child-directed, the
  // user as under the age of consent, and accept only content of the rating.
  bool tagForChildDirectedTreatment = false;
  bool tagForUnderAgeOfConsent = false;
  MaxAdContentRating maxAdContentRating = MaxAdContentRating::Unspecified;
  class Builder;
};

class AdRequest::Builder {
 public:
  Builder& AddKeyword(std::string keyword) {
    request_.keywords.push_back(std::move(keyword));
    return *this;
  }
  Builder& AddExtra(std::string key, std::string value) {
    request_.extras[std::move(key)] = std::move(value);
    return *this;
  }
  Builder& TagForChildDirectedTreatment(bool on) {
    request_.tagForChildDirectedTreatment = on;
    return *this;
  }
  Builder& TagForUnderAgeOfConsent(bool on) {
    request_.tagForUnderAgeOfConsent = on;
    return *this;
  }
  Builder& SetMaxAdContentRating(MaxAdContentRating rating) {
    request_.maxAdContentRating = rating;
    return *this;
  }
  AdRequest Build() const { return request_; }

 private:
  AdRequest request_;
};

// A thread-safe list of handlers. emit() lists the handlers under the lock
// and runs them without it, so a handler may attach or detach freely; the
// handlers are shared, so listing them copies no handler (and, up to
// kListedInPlace of them, allocates nothing).
template <class... Args>
class AdEvent {
 public:
  using Handler = std::function<void(Args...)>;
  static constexpr std::size_t kListedInPlace = 8;
  std::uint64_t connect(Handler h) {
    auto shared = std::make_shared<const Handler>(std::move(h));
    std::lock_guard<std::mutex> lock(mutex_);
    handlers_.emplace_back(next_, std::move(shared));
    return next_++;
  }
  void disconnectAll() {
    std::lock_guard<std::mutex> lock(mutex_);
    handlers_.clear();
  }
  std::size_t count() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return handlers_.size();
  }
  void emit(Args... args) const {
    std::shared_ptr<const Handler> listed[kListedInPlace];
    std::vector<std::shared_ptr<const Handler>> more;  // past kListedInPlace
    std::size_t n = 0;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      for (auto& h : handlers_) {
        if (n < kListedInPlace)
          listed[n] = h.second;
        else
          more.push_back(h.second);
        ++n;
      }
    }
    for (std::size_t i = 0; i < n && i < kListedInPlace; ++i) (*listed[i])(args...);
    for (auto& h : more) (*h)(args...);
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::pair<std::uint64_t, std::shared_ptr<const Handler>>> handlers_;
  std::uint64_t next_ = 1;
};

enum class AdSize { SmartBanner };  // the full width of the screen
enum class AdPosition { Top, Bottom };

// What the three ad objects share. The operations not every stand-in needs
// (a test's fake ad) do nothing by default.
class AdObject {
 public:
  virtual ~AdObject() = default;
  virtual void Show() = 0;
  virtual void LoadAd(const AdRequest& /*request*/) {}
  virtual void Destroy() {}

  AdEvent<> OnAdLoaded;
  AdEvent<const std::string&> OnAdFailedToLoad;  // the network's message
  AdEvent<> OnAdOpening;
  AdEvent<> OnAdClosed;
  // The ad itself was tapped: the link of the advertiser's page it would
  // open. The network opens nothing; whoever handles the event decides.
  AdEvent<const std::string&> OnAdClicked;
};

class BannerAd : public AdObject {
 public:
  virtual void Hide() = 0;

  AdEvent<> OnAdLeavingApplication;
};

class InterstitialAd : public AdObject {
 public:
  virtual bool IsLoaded() const = 0;

  AdEvent<> OnAdLeavingApplication;
};

class RewardedAd : public AdObject {
 public:
  virtual bool IsLoaded() const = 0;

  AdEvent<const std::string&> OnAdFailedToShow;
  AdEvent<> OnUserEarnedReward;
};

}  // namespace fizz
