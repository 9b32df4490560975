// A shown full-screen ad: drawn over everything, takes every touch, closes
// from its button within 5 s, and pauses the game's sound while it shows.
#include <gtest/gtest.h>

#include "ads_support.h"
#include "engine/backend/draw_list.h"
#include "engine/overlay_layer.h"
#include "engine/post_queue.h"
#include "engine/ui.h"
#include "engine/script.h"

namespace fizz::test {
namespace {

class PauseRecorder : public NullAudio {
 public:
  void setPaused(bool paused) override { calls.push_back(paused); }
  std::vector<bool> calls;
};

// Builds its own engine because the audio backend is handed over in the configuration. The
// recorder is declared outside the inner block so that it outlives the engine that points to it.
// Script state is reset before and after, as it outlasts a single engine and would leak between
// tests.
TEST(AdsSound, GameSoundPausesWhileAFullScreenAdShowsAndComesBackAfter) {
  registerGameScripts();
  ScriptRegistry::instance().resetAllState();
  PauseRecorder audio;
  EngineConfig cfg;
  cfg.dataDirs = {FIZZ_SOURCE_DIR, std::string(FIZZ_BINARY_DIR) + "/generated"};
  cfg.audio = &audio;
  {
    Engine engine(cfg);
    ASSERT_TRUE(engine.loadProject());
    SceneObject& o = engine.createObject("MobAdsNetwork");
    MobAdsNetwork& ads = *o.add<MobAdsNetwork>();
    ads.InterstitialIds = {"unit"};
    AdNetwork& net = AdNetwork::of(engine);
    ads.InitializeAds();
    for (int i = 0; i < 90; ++i) engine.step(1.0f / 60);

    ads.ShowInterstitial();
    // Checked without a step in between: the pause comes with the call that shows the ad, and the
    // return of the sound comes with the close.
    EXPECT_EQ(audio.calls, std::vector<bool>{true});
    for (int i = 0; i < 70; ++i) engine.step(1.0f / 60);
    ASSERT_TRUE(net.close());
    EXPECT_EQ(audio.calls, (std::vector<bool>{true, false}));

    // Lets 1.5 s pass after the interstitial before the rewarded ad takes its turn.
    for (int i = 0; i < 90; ++i) engine.step(1.0f / 60);
    ads.ShowRewardedAd([] {}, [] {});
    EXPECT_TRUE(net.soundPaused());
    for (int i = 0; i < 70; ++i) engine.step(1.0f / 60);
    ASSERT_TRUE(net.close());
    EXPECT_FALSE(net.soundPaused());
    EXPECT_EQ(audio.calls, (std::vector<bool>{true, false, true, false}));
  }
  ScriptRegistry::instance().resetAllState();
}

class AdsOverlay : public AdsTest {
 protected:
  // Gives the middle of the button: edges at 100 and 140 give 120. It asks the network each time,
  // so an ad has to be showing.
  Vec2 closePoint() {
    Vec2 min, max;
    EXPECT_TRUE(net().closeButton(min, max));
    return {(min.x + max.x) / 2, (min.y + max.y) / 2};
  }
  // Press and release get a frame each, so the game sees them as two separate events.
  void touch(Vec2 p) {
    e().input().pointerDown(p);
    frames(1);
    e().input().pointerUp(p);
    frames(1);
  }
};

TEST_F(AdsOverlay, TheCloseButtonWorksOnceItsWaitIsOverAndNeverLaterThan5Seconds) {
  load("Main Menu");
  frames(2);
  AdNetworkConfig c;
  // A value above the limit is not refused as a whole: it is cut to 5 and named in the problems
  // text.
  c.closeAfterSeconds = 30;
  std::string problems;
  net().configure(c, &problems);
  EXPECT_NE(problems.find("closeAfterSeconds"), std::string::npos);
  EXPECT_EQ(net().config().closeAfterSeconds, 5);
  initialized();
  facade().ShowInterstitial();
  ASSERT_EQ(net().showing(), "interstitial");
  touch(closePoint());
  EXPECT_EQ(net().showing(), "interstitial") << "not yet";
  // The full wait after capping. Without the cap the ad would still hold its button back for
  // another 25 s.
  seconds(5);
  e().setTimeScale(0);  // the ad's clock is unscaled: a stopped game does not hold it
  touch(closePoint());
  EXPECT_EQ(net().showing(), "");
  e().setTimeScale(1);
}

TEST_F(AdsOverlay, AShownAdTakesEveryTouchAndIsDrawnOverEverything) {
  load("Main Menu");
  frames(2);
  // Through the privacy panel's own button, which the ad covers.
  need("Prompts/Privacy Panel").setActive(true);
  initialized();
  facade().ShowInterstitial();
  frames(1);
  const DrawList& list = e().drawList();
  ASSERT_FALSE(list.items.empty());
  bool closeLast = false;
  // Walks back from the last drawn item to the last quad, passing over items of other kinds, as
  // that quad is the picture in front. The index is unsigned, so it is tested before it is lowered
  // and cannot run below 0.
  for (std::size_t i = list.items.size(); i-- > 0;) {
    const auto& it = list.items[i];
    if (it.kind == DrawItem::Kind::Quad) {
      const std::string& art = ArtTable::path(it.art);
      closeLast = art == "art/ads/close_wait.svg" || art == "art/ads/close_button.svg";
      break;
    }
  }
  EXPECT_TRUE(closeLast) << "the close button is the front picture";

  const Rect r = need("Prompts/Privacy Panel/Card/Okay").get<UiRect>()->canvasRect();
  const Viewport vp = e().viewport();
  const float s = vp.width / kCanvasWidth;
  // Aims at the centre of the Okay button, taken from canvas units to screen pixels. Without the
  // ad this press would close the panel, so an unchanged panel shows that the ad took it.
  touch({vp.x + (r.x + r.w / 2) * s, vp.y + (r.y + r.h / 2) * s});
  EXPECT_TRUE(need("Prompts/Privacy Panel").activeSelf()) << "the press went to the ad, not the button";
  EXPECT_EQ(settings().getInt("PrivacyPanelShownOnce"), 0);
}

// Presses the key three times: too early, when the ad keeps it without closing; after the wait,
// when it closes the ad; and with no ad left, when it opens the exit pop-up. One press may never
// do two of these.
TEST_F(AdsOverlay, TheBackKeyBelongsToAShownAdAndClosesItOnceTheButtonWorks) {
  load("Main Menu");
  frames(2);
  need("Prompts/Privacy Panel").setActive(false);
  initialized();
  facade().ShowInterstitial();
  e().input().backKey();
  frames(2);
  EXPECT_EQ(net().showing(), "interstitial") << "not before the close button works";
  EXPECT_FALSE(need("Prompts/Exit Pop Up").activeSelf()) << "the game did not see the key";
  seconds(1);
  e().input().backKey();
  frames(2);
  EXPECT_EQ(net().showing(), "");
  EXPECT_FALSE(need("Prompts/Exit Pop Up").activeSelf());
  e().input().backKey();  // no ad: the game's again
  frames(2);
  EXPECT_TRUE(need("Prompts/Exit Pop Up").activeSelf());
}

TEST_F(AdsOverlay, AnInterstitialAskedForWhileLoadingIsNotShownLater) {
  bareFacade();
  AdNetworkConfig c;
  // The call after 1 s comes while the ad loads. 4 s later the load is done, and the ad must be
  // ready but not showing, so the early request was dropped.
  c.loadSeconds = 3;
  net().configure(c);
  facade().InitializeAds();
  seconds(1);
  facade().ShowInterstitial();
  seconds(4);
  EXPECT_TRUE(MobAdsNetwork::interstitial->IsLoaded());
  EXPECT_EQ(net().showing(), "");
}

TEST(PostQueue, AJournalNobodyReadsKeepsTheLatestRunsAndCountsTheRest) {
  PostQueue q;
  const std::size_t n = PostQueue::kJournalSize + 10;
  for (std::size_t i = 0; i < n; ++i) {
    q.post(i % 2 ? "odd" : "even", [] {});
    // One call per run, with frames counted from 1, so entry i carries frame i + 1. With 10 more
    // than fit, frames 1 to 10 fall out and 11 is the oldest left.
    q.runPosted(i + 1);
  }
  EXPECT_EQ(q.ranCount(), n);
  EXPECT_EQ(q.journalDropped(), 10u);
  const auto journal = q.takeJournal();
  ASSERT_EQ(journal.size(), PostQueue::kJournalSize);
  EXPECT_EQ(journal.front().frame, 11u);  // the oldest kept run
  EXPECT_EQ(journal.back().frame, n);
  EXPECT_EQ(journal.back().label, (n - 1) % 2 ? "odd" : "even");
  EXPECT_EQ(q.journalDropped(), 0u);  // a take starts the count again
  EXPECT_TRUE(q.takeJournal().empty());
}

TEST(PostQueue, CallsFromManyThreadsRunOnTheGameThreadInTheNextFrame) {
  PostQueue q;
  std::atomic<int> ran{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < 100; ++i) q.post("count", [&] { ++ran; });
    });
  // Runs the queue while the threads are still posting, so calls arrive in the middle of runs.
  // What is left over is picked up by the run after the joins.
  for (int frame = 1; frame <= 50; ++frame) q.runPosted(static_cast<std::uint64_t>(frame));
  for (auto& th : threads) th.join();
  q.runPosted(51);
  EXPECT_EQ(ran.load(), 400);
  // Needs a journal that holds at least 400 entries, since older ones would be dropped.
  EXPECT_EQ(q.takeJournal().size(), 400u);
  // A call posted while the queue runs waits for the next frame.
  int later = 0;
  // The inner call is added during run 52 and must wait for run 53; otherwise a call that posts
  // itself again could keep a frame from ending.
  q.post("outer", [&] { q.post("inner", [&] { ++later; }); });
  q.runPosted(52);
  EXPECT_EQ(later, 0);
  q.runPosted(53);
  EXPECT_EQ(later, 1);
}

}  // namespace
}  // namespace fizz::test
