// The ad facade: the first facade survives and later ones remove
// themselves; each entry point does nothing while no ad of its kind exists.
#include <gtest/gtest.h>

#include "ads/MobAdsNetwork.h"
#include "shell_support.h"

namespace fizz::test {
namespace {

// Checks that the ad facade brought by the main menu stays the only live one across scene loads
// and passes calls on to whatever ads are installed at that moment. The facade pointer and both
// ads are static, so they outlive a scene, and the tests can put in fakes that count calls.
// Resetting the process must empty all three.
class ShellAds : public ShellTest {
 protected:
  int facades() {
    int n = 0;
    // A duplicate already marked for removal can still be listed, so it is left out of the count.
    e().forEachObject([&](SceneObject& o) { n += o.get<MobAdsNetwork>() && !o.pendingDestroy(); });
    return n;
  }
};

TEST_F(ShellAds, FirstFacadeSurvivesAndLaterOnesRemoveThemselves) {
  load("Main Menu");
  SceneObject* first = &need("MobAdsNetwork");
  EXPECT_EQ(&MobAdsNetwork::instance->object(), first);
  for (const char* scene : {"LevelSelection", "Main Menu", "LoadingScene", "Main Menu"}) {
    load(scene);
    frames(1);
    EXPECT_EQ(facades(), 1) << scene;
    EXPECT_EQ(&MobAdsNetwork::instance->object(), first) << scene;
  }
}

TEST_F(ShellAds, EntryPointsDoNothingWithoutAdsAndActOnTheCurrentOnes) {
  load("Main Menu");
  MobAdsNetwork& ads = *MobAdsNetwork::instance;
  ads.showBanner();
  ads.HideBanner();
  ads.ShowInterstitial();  // nothing to act on: no effect, no report
  EXPECT_TRUE(logLines().empty());

  auto banner = std::make_shared<FakeBanner>();
  MobAdsNetwork::bannerView = banner;
  ads.showBanner();
  ads.HideBanner();
  // The second hide reaches the banner too: the facade forwards each call without remembering the
  // banner's state, hence 2 hides against 1 show.
  ads.HideBanner();
  EXPECT_EQ(banner->shown, 1);
  EXPECT_EQ(banner->hidden, 2);

  auto inter = installInterstitial();
  inter->loaded = false;
  ads.ShowInterstitial();
  inter->loaded = true;
  frames(5);
  EXPECT_EQ(inter->shown, 0) << "a call while loading is lost, not queued";
  ads.ShowInterstitial();
  EXPECT_EQ(inter->shown, 1);
}

TEST_F(ShellAds, NewProcessForgetsTheFacadeAndItsAds) {
  load("Main Menu");
  MobAdsNetwork::bannerView = std::make_shared<FakeBanner>();
  installInterstitial();
  e().resetProcess();
  EXPECT_EQ(MobAdsNetwork::instance.get(), nullptr);
  EXPECT_EQ(MobAdsNetwork::bannerView, nullptr);
  EXPECT_EQ(MobAdsNetwork::interstitial, nullptr);
  // With the pointer emptied, the facade of this load must be able to claim it.
  load("Main Menu");
  EXPECT_EQ(&MobAdsNetwork::instance->object(), &need("MobAdsNetwork"));
}

}  // namespace
}  // namespace fizz::test
