// Fixture of the ads tests: the game fixture plus the engine's ad network
// stand-in, the facade, and helpers to wait for the network's events and to
// read the requests it received.
#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "ads/MobAdsNetwork.h"
#include "ads/ParentGate.h"
#include "backends/ads/ad_network.h"
#include "engine/services.h"
#include "engine/settings.h"
#include "engine/ui.h"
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

// The main menu driven through its own buttons, and the parent gate answered
// on its keypad as a reading grown-up does.
class MenuTest : public AdsTest {
 public:  // case tables use the helpers
  using GameTest::e;
  using GameTest::frames;
  using GameTest::need;
  using GameTest::seconds;
  void menu() {
    load("Main Menu");
    frames(2);
  }
  Vec2 screenOfUi(const std::string& path) {
    const Rect r = need(path).get<UiRect>()->canvasRect();
    const Viewport vp = e().viewport();
    const float s = vp.width / kCanvasWidth;
    return {vp.x + (r.x + r.w / 2) * s, vp.y + (r.y + r.h / 2) * s};
  }
  void click(const std::string& path) { touch(screenOfUi(path)); }
  void touch(Vec2 p) {
    e().input().pointerDown(p);
    e().step(1.0f / 60);
    e().input().pointerUp(p);
    e().step(1.0f / 60);
  }
  ParentGate& gate() { return *ParentGate::instance; }
  void answer() {
    const std::vector<int> code = gate().code();
    for (int d : code) click("Prompts/Parent Gate/Card/Key " + std::to_string(gate().keyOf(d) + 1));
  }
  bool live(const std::string& path) { return need(path).activeInHierarchy(); }
};

}  // namespace fizz::test
