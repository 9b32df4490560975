// Fixture of the ads tests: the game fixture plus the engine's ad network
// stand-in, the facade, and helpers to wait for the network's events and to
// read the requests it received.
#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "ads/MobAdsNetwork.h"
#include "backends/ads/ad_network.h"
#include "engine/services.h"
#include "engine/settings.h"
#include "support/game_fixture.h"

namespace fizz::test {

class AdsTest : public GameTest {
 protected:
  AdNetwork& net() { return AdNetwork::of(e()); }
  MobAdsNetwork& facade() { return *MobAdsNetwork::instance; }
  Settings& settings() { return e().settings(); }
  RecordingServices& services() { return dynamic_cast<RecordingServices&>(e().services()); }

  // A facade on a bare object (no main menu: nothing else writes settings).
  MobAdsNetwork& bareFacade(std::vector<std::string> units = {"unit-a", "unit-b"}) {
    SceneObject& o = e().createObject("MobAdsNetwork");
    MobAdsNetwork& m = *o.add<MobAdsNetwork>();
    m.InterstitialIds = std::move(units);
    return m;
  }
  // Initializes and lets the first loads finish.
  void initialized() {
    facade().InitializeAds();
    seconds(1.5f);
  }
  std::vector<AdRequestRecord> requestsOf(AdKind kind) {
    std::vector<AdRequestRecord> out;
    for (auto& r : net().requests())
      if (r.kind == kind) out.push_back(r);
    return out;
  }
  std::vector<std::string> unitsOf(AdKind kind) {
    std::vector<std::string> out;
    for (auto& r : requestsOf(kind)) out.push_back(r.unit);
    return out;
  }
  // Shows the interstitial, waits for its close button and closes it.
  void watchInterstitial() {
    facade().ShowInterstitial();
    ASSERT_EQ(net().showing(), "interstitial");
    seconds(net().config().closeAfterSeconds + 0.1f);
    ASSERT_TRUE(net().close());
    seconds(1.5f);
  }
  bool logged(const std::string& line) {
    for (auto& l : lines_)
      if (l == line) return true;
    return false;
  }
  // Collects the log as it goes (logLines() takes it).
  void collect() {
    for (auto& l : logLines()) lines_.push_back(l);
  }
  int countLine(const std::string& line) {
    collect();
    return static_cast<int>(std::count(lines_.begin(), lines_.end(), line));
  }
  std::vector<std::string> lines_;
};

}  // namespace fizz::test
