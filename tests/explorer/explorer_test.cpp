// The revisit explorer: the bot plays the game as a clean run, then along
// paths that leave a station with the back key at one of its steps, in two
// kinds: (a) on the station's first visit, then come back and finish; (b)
// once the station is finished, play it again, leave it at that step, then
// play the rest of the game. The steps are the bot's own steps in the
// station (counted in the clean run) and a table picks which of them a run
// explores. Every path must end in "Main Menu" after the shop with the
// finished game looking as the clean run's does, and no warning logged.
//
// FIZZ_EXPLORE=all explores every step (the "exhaustive" CTest label);
// FIZZ_EXPLORE_SHARD=i/n runs the paths i, i+n, i+2n, ... only;
// FIZZ_EXPLORE_PATH=text only the paths whose name holds it.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>

#include "automation/bot.h"
#include "automation/recorder.h"
#include "engine/object.h"
#include "engine/sprite.h"
#include "run/run_state.h"
#include "support/game_fixture.h"

namespace fizz::test {
namespace {

// The stations in the order the game plays them, each with the scene its
// completion leads the bot to (the shop's: the menu, the game played).
struct Station {
  const char* scene;
  const char* next;
};
const Station kStations[] = {{"Processing", "Labeling"}, {"Labeling", "bottleFilling"},    {"bottleFilling", "Packing"},
                             {"Packing", "Delivery"},    {"Delivery", "DeliverySubScene"}, {"DeliverySubScene", ""}};

enum class Kind { LeaveFirstVisit, LeaveReplay };

// Which steps of a station of n steps a run explores: the table of the
// default run, or every step. Step 0 is the station reached, before the
// bot's first step there (a station whose one step leaves it, as the
// drive's button, is left on the way).
std::vector<std::pair<Kind, int>> pickSteps(int n, bool all) {
  std::vector<std::pair<Kind, int>> out;
  if (all) {
    for (Kind k : {Kind::LeaveFirstVisit, Kind::LeaveReplay})
      for (int s = 0; s <= n; ++s) out.push_back({k, s});
    return out;
  }
  const struct {
    Kind kind;
    int num, den;  // the step at num/den of the station's steps, rounded up
  } table[] = {{Kind::LeaveFirstVisit, 1, 2}, {Kind::LeaveReplay, 1, 1}};
  for (const auto& t : table) out.push_back({t.kind, (n * t.num + t.den - 1) / t.den});
  return out;
}

class Explorer : public GameTest {
 protected:
  struct Run {
    Bot::Result result = Bot::Result::Failed;
    std::string reason;
  };

  Run play(Session& s, BotOptions o) {
    o.stuckSeconds = 60;
    Bot bot(s, std::move(o));
    Run r;
    r.result = bot.run();
    r.reason = bot.reason();
    return r;
  }
  void restart() {
    TearDown();
    SetUp();
    Log::setEcho(false);
    load("Main Menu");
    mark_ = Log::written();
  }

  // The back key, then frames until the scene has changed.
  std::string leave(Session& s) {
    const std::uint64_t loads = e().scenesLoaded();
    s.backKey();
    for (int i = 0; i < 600 && e().scenesLoaded() == loads; ++i) s.step(1.0f / 60.0f);
    return e().sceneName();
  }

  // The sprites of `o` and its children that show once its parents do.
  static void shownSprites(const SceneObject& o, std::vector<const Sprite*>& out) {
    if (!o.activeSelf()) return;
    if (const Sprite* sp = o.get<Sprite>()) out.push_back(sp);
    for (std::size_t c = 0; c < o.childCount(); ++c) shownSprites(*o.child(c), out);
  }

  // What the finished game shows of the kept rack and the unlocks.
  static std::string finishedState() {
    std::ostringstream out;
    out << "unlocks " << run::state.labelling1 << run::state.bottlefilling1 << run::state.packing1
        << run::state.delivery1 << "\n";
    SceneObject* rack = run::state.keptRack.get();
    if (!rack) return out.str() + "no kept rack\n";
    for (std::size_t s = 0; s < rack->childCount(); ++s) {
      SceneObject* set = rack->child(s);
      out << set->name() << (set->child(set->childCount() - 1)->activeSelf() ? " crate" : " no crate") << "\n";
      for (std::size_t b = 0; b + 1 < set->childCount(); ++b) {
        SceneObject* bottle = set->child(b);
        const Vec3 p = bottle->transform().localPosition();
        char at[64];
        std::snprintf(at, sizeof at, " at %.3f %.3f", p.x, p.y);
        out << "  " << bottle->name() << at << ":";
        std::vector<const Sprite*> shown;
        shownSprites(*bottle, shown);  // the rack itself is hidden in the menu
        for (const Sprite* sp : shown) out << " " << sp->object().name() << "@" << sp->sortingLayer;
        out << "\n";
      }
    }
    return out.str();
  }
  std::vector<std::string> warnings() const {
    std::vector<std::string> out;
    for (const LogLine& l : Log::since(mark_))
      if (l.level != LogLevel::Debug) out.push_back(l.text);
    return out;
  }

  std::uint64_t mark_ = 0;
};

TEST_F(Explorer, EveryPathEndsInTheMenuWithTheCleanRunsFinishedGame) {
  const char* explore = std::getenv("FIZZ_EXPLORE");
  const bool all = explore && std::string(explore) == "all";
  int shard = 0, shards = 1;
  if (const char* sh = std::getenv("FIZZ_EXPLORE_SHARD")) {
    ASSERT_EQ(std::sscanf(sh, "%d/%d", &shard, &shards), 2) << sh;
  }
  const auto began = std::chrono::steady_clock::now();

  // The clean run, counting the bot's steps in each station's first visit.
  restart();
  std::map<std::string, int> steps;
  std::string clean;
  {
    Session s(e());
    BotOptions o;
    o.stopAfterStep = [&](const std::string& scene, int step) {
      int& n = steps[scene];
      n = std::max(n, step);
      return false;
    };
    const Run r = play(s, o);
    ASSERT_EQ(r.result, Bot::Result::Finished) << r.reason;
    clean = finishedState();
    EXPECT_EQ(warnings(), std::vector<std::string>{}) << "the clean run";
  }
  // The clean run's finished game: twelve capped, labelled, shelved bottles.
  {
    int capped = 0, shelved = 0;
    std::istringstream lines(clean);
    for (std::string l; std::getline(lines, l);) {
      capped += l.find(" Cap@") != std::string::npos;
      shelved += l.find("@Props10") != std::string::npos && l.find(" Sticker ") != std::string::npos;
    }
    EXPECT_EQ(capped, 12) << clean;
    EXPECT_EQ(shelved, 12) << clean;
  }

  struct Path {
    const Station* station;
    Kind kind;
    int step;
  };
  std::vector<Path> paths;
  for (const Station& st : kStations) {
    for (auto [kind, step] : pickSteps(steps[st.scene], all)) paths.push_back({&st, kind, step});
  }

  std::string counts;
  for (const Station& st : kStations) counts += std::string(" ") + st.scene + " " + std::to_string(steps[st.scene]);
  std::printf("explorer: the bot's steps per station:%s\n", counts.c_str());
  int explored = 0, failed = 0;
  for (std::size_t i = 0; i < paths.size(); ++i) {
    if (static_cast<int>(i % static_cast<std::size_t>(shards)) != shard) continue;
    const Path& p = paths[i];
    const std::string name = std::string(p.kind == Kind::LeaveFirstVisit ? "leave " : "replay and leave ") +
                             p.station->scene + " after step " + std::to_string(p.step) + " of " +
                             std::to_string(steps[p.station->scene]);
    if (const char* only = std::getenv("FIZZ_EXPLORE_PATH"); only && name.find(only) == std::string::npos) continue;
    SCOPED_TRACE(name);
    ++explored;
    const int failuresBefore = ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();
    [&] {
      restart();
      Session s(e());
      const std::string scene = p.station->scene;
      BotOptions o;
      if (p.kind == Kind::LeaveReplay) {
        // Play until the station is finished, then into it again.
        if (*p.station->next) {
          o.until = p.station->next;
          ASSERT_EQ(play(s, o).result, Bot::Result::Reached);
        } else {
          ASSERT_EQ(play(s, o).result, Bot::Result::Finished);
        }
        ASSERT_TRUE(e().loadSceneNow("LevelSelection"));
        s.step(1.0f / 60.0f);
        if (scene == "DeliverySubScene") {
          ASSERT_TRUE(e().loadSceneNow("Delivery"));
          BotOptions drive;
          drive.until = scene;
          ASSERT_EQ(play(s, drive).result, Bot::Result::Reached) << "the drive to the shop again";
        } else {
          ASSERT_TRUE(e().loadSceneNow(scene));
        }
        o = {};
      }
      if (p.step == 0) {
        if (p.kind == Kind::LeaveFirstVisit) {
          o.until = scene;
          ASSERT_EQ(play(s, o).result, Bot::Result::Reached);
        }
        // A few seconds on the way (the bot closes an ad shown on arrival,
        // which would take the back key), left at the latest after the
        // bot's first step there.
        BotOptions onTheWay;
        onTheWay.maxSeconds = 3;
        onTheWay.stopAfterStep = [](const std::string&, int) { return true; };
        const Run r = play(s, onTheWay);
        ASSERT_TRUE(r.result == Bot::Result::TimedOut || r.result == Bot::Result::Reached) << r.reason;
      } else {
        o.stopAfterStep = [&](const std::string& at, int step) { return at == scene && step == p.step; };
        const Run toLeave = play(s, o);
        ASSERT_EQ(toLeave.result, Bot::Result::Reached) << toLeave.reason;
      }
      EXPECT_EQ(leave(s), "LevelSelection") << "where the back key leads";
      BotOptions rest;
      rest.until = "Main Menu";
      const Run end = play(s, rest);
      EXPECT_EQ(end.result, Bot::Result::Reached) << "a dead end: " << end.reason;
      EXPECT_EQ(finishedState(), clean) << "the finished game differs from a clean run's";
      EXPECT_EQ(warnings(), std::vector<std::string>{});
    }();
    failed += ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count() > failuresBefore;
  }
  const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  std::printf("explorer: %d of %zu paths explored (shard %d/%d, %s), %d failed, %.1f s\n", explored, paths.size(),
              shard, shards, all ? "every step" : "the table's steps", failed, took);
  RecordProperty("paths", explored);
}

}  // namespace
}  // namespace fizz::test
