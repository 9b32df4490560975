// Helpers of the shell tests: a fixture on the game's scenes that clicks UI
// buttons by object path, runs until a scene is reached, builds small test
// scenes from JSON, and stand-in ads that count what they were asked to do.
#pragma once

#include <memory>
#include <string>

#include "ads/AdObjects.h"
#include "ads/MobAdsNetwork.h"
#include "engine/ui.h"
#include "support/game_fixture.h"
#include "support/temp_dir.h"

namespace fizz::test {

struct FakeInterstitial : InterstitialAd {
  bool loaded = true;
  int shown = 0;
  bool IsLoaded() const override { return loaded; }
  void Show() override { ++shown; }
};

struct FakeBanner : BannerAd {
  int shown = 0, hidden = 0;
  void Show() override { ++shown; }
  void Hide() override { ++hidden; }
};

class ShellTest : public GameTest {
 protected:
  // The world point under the centre of a UI element (for press and tap).
  Vec2 uiPoint(const std::string& path) {
    const UiRect* rect = need(path).get<UiRect>();
    const Rect r = rect ? rect->canvasRect() : Rect{};
    const Viewport vp = e().viewport();
    const float sx = vp.x + (r.x + r.w / 2) / kCanvasWidth * vp.width;
    const float sy = vp.y + (r.y + r.h / 2) / kCanvasHeight * vp.height;
    const Vec3 w = e().mainCamera()->screenToWorld({sx, sy, 10});
    return {w.x, w.y};
  }
  void click(const std::string& path) { tap(uiPoint(path)); }
  // The world position of an object (a completion button).
  Vec2 at(const std::string& path) {
    const Vec3 p = need(path).transform().position();
    return {p.x, p.y};
  }
  // Frames of 1/60 s until the scene is `name`; the count, or -1 after `limit`.
  int runUntil(const std::string& name, int limit = 400) {
    for (int i = 1; i <= limit; ++i) {
      frames(1);
      if (e().sceneName() == name) return i;
    }
    return -1;
  }
  // Builds a scene from JSON text now, as a file in a temporary folder.
  void loadJson(const std::string& json, const std::string& name = "Test") {
    const std::string file = dir_.write(name + ".json", json);
    ASSERT_TRUE(e().load({name, file, SceneRequest::When::Now})) << json;
  }
  std::string label() {
    const UiText* t = need("Canvas/Label").get<UiText>();
    return t ? t->text : std::string();
  }
  int count(const std::vector<std::string>& lines, const std::string& line) {
    int n = 0;
    for (auto& l : lines) n += l == line;
    return n;
  }
  std::shared_ptr<FakeInterstitial> installInterstitial() {
    auto ad = std::make_shared<FakeInterstitial>();
    MobAdsNetwork::interstitial = ad;
    return ad;
  }

 private:
  TempDir dir_;
};

}  // namespace fizz::test
