// The monkey: seeded random play through the driver, in process, over every
// scene in turn (or one scene, --scene); a scene's share of the events goes
// on where play leads for 50 events, then the scene is loaded again. Taps,
// drags, presses, moves, releases, back keys, typed digits, waits, queries
// and scene loads, each one driver line. It stops with exit 1, naming what it found, at the first
// error reply, error log line or reply slower than 5 s (--slow-reply), at a
// scene it cannot leave (ten back keys, two seconds apart, that change
// nothing), at a clock that stood still for 600 frames in a row with no
// pause held (a pause nobody can end), and when the parent gate is passed
// (random input must never get through it); with --gate-opens N also when
// the gate was opened fewer than N times. A crash (a fatal signal) is named
// with the seed, the event and the last line sent before the process ends;
// a sanitizer report ends it on its own.
//
//   fizz_monkey --events N --seed S [--scene NAME] [--gate-opens N]
//               [--ads SETTINGS] [--slow-reply SECONDS] [--quiet]
//
// --ads configures the ad stand-in as the driver's {"cmd":"ads","set":...}
// does (a JSON object), before the first scene is loaded.
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "ads/ParentGate.h"
#include "automation/ads_command.h"
#include "automation/driver.h"
#include "game.h"
#include "engine/log.h"
#include "engine/random.h"

namespace fizz {
namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

constexpr double kSlowReply = 5.0;               // seconds
constexpr std::uint64_t kFrozenFrames = 600;     // frames of stopped clock with no pause held
constexpr long long kAwayEvents = 50;           // events in other scenes before a share's scene is loaded again
constexpr int kLeaveTries = 10;                  // back keys before a scene counts as one that cannot be left
constexpr int kLeaveWaitFrames = 120;            // two seconds between them
constexpr const char* kRootScene = "Main Menu";  // the back key leaves nothing here

struct Options {
  long long events = 10000;
  std::uint64_t seed = 1;
  bool quiet = false;
  std::string scene;         // "": every scene in turn
  long long gateOpens = 0;   // the parent gate must open at least this often
  double slowReply = kSlowReply;
  std::string ads;           // "": the stand-in as the game starts it
};

// What a fatal signal handler can print: the seed, the event, the scene and
// the last line sent, kept formatted after every event.
char crashNote[1024];
std::size_t crashNoteSize = 0;

extern "C" void onFatalSignal(int sig) {
  char head[96];
  const int n = std::snprintf(head, sizeof head, "monkey: crashed (signal %d) ", sig);
  if (n > 0) (void)!::write(2, head, static_cast<std::size_t>(n));
  (void)!::write(2, crashNote, crashNoteSize);
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

class Monkey {
 public:
  Monkey(Engine& engine, const Options& o)
      : e_(engine), o_(o), r_(o.seed), driver_(engine, nullptr, driverOptions(o)) {
    addAdsCommand(driver_);
  }

  int run() {
    const auto& scenes = e_.sceneList();
    if (scenes.empty()) return fail("no scenes in the scene list");
    if (!o_.scene.empty()) return runOne();
    const long long share = std::max<long long>(1, o_.events / static_cast<long long>(scenes.size()));
    const auto start = Clock::now();
    if (!configureAds()) return 1;
    for (std::size_t i = 0; events_ < o_.events; i = (i + 1) % scenes.size()) {
      if (!send({{"cmd", "load"}, {"scene", scenes[i].name}})) return 1;
      const long long until = std::min(o_.events, events_ + share);
      long long away = 0;  // events since play left this share's scene
      while (events_ < until) {
        if (e_.sceneName() == scenes[i].name) {
          away = 0;
        } else if (++away > kAwayEvents) {  // back to the scene whose share this is
          if (held() && !send({{"cmd", "release"}})) return 1;
          if (!send({{"cmd", "load"}, {"scene", scenes[i].name}})) return 1;
          away = 0;
        }
        if (!event()) return 1;
      }
      if (!leave()) return 1;
    }
    return finish(start);
  }

 private:
  // One scene only: it is loaded again whenever play has left it.
  int runOne() {
    if (!e_.sceneEntry(o_.scene)) return fail("no scene \"" + o_.scene + "\" in the scene list");
    const auto start = Clock::now();
    if (!configureAds()) return 1;
    while (events_ < o_.events) {
      if (e_.sceneName() != o_.scene) {
        if (held() && !send({{"cmd", "release"}})) return 1;
        if (!send({{"cmd", "load"}, {"scene", o_.scene}})) return 1;
      }
      if (!event()) return 1;
    }
    return finish(start);
  }

  int finish(Clock::time_point start) {
    const ParentGate::Tally gate = ParentGate::tally;
    if (static_cast<long long>(gate.opened) < o_.gateOpens)
      return fail("the parent gate opened " + std::to_string(gate.opened) + " times, fewer than the " +
                  std::to_string(o_.gateOpens) + " asked for");
    const double secs = std::chrono::duration<double>(Clock::now() - start).count();
    std::printf("monkey: seed %llu: %lld events, %llu frames in %.1f s; nothing found\n",
                static_cast<unsigned long long>(o_.seed), events_,
                static_cast<unsigned long long>(e_.time().frameCount), secs);
    const std::uint64_t frames = e_.time().frameCount;
    std::printf("  clock stopped in %llu of %llu frames (%.2f %%)\n",
                static_cast<unsigned long long>(stoppedFrames_), static_cast<unsigned long long>(frames),
                frames ? 100.0 * static_cast<double>(stoppedFrames_) / static_cast<double>(frames) : 0.0);
    for (auto& [scene, n] : visits_) std::printf("  %-18s %lld events\n", scene.c_str(), n);
    std::printf("  parent gate opened %llu times, never passed\n", static_cast<unsigned long long>(gate.opened));
    std::printf("  slowest reply %.3f s: %s\n", slowest_, slowestLine_.c_str());
    return 0;
  }

  static DriverOptions driverOptions(const Options& o) {
    DriverOptions d;
    d.seed = o.seed;
    return d;
  }

  Vec2 point() {
    const Vec2 w = e_.windowSize();
    return {r_.range(0.0f, w.x), r_.range(0.0f, w.y)};
  }
  static json at(Vec2 p) { return json::array({p.x, p.y}); }
  bool held() const { return e_.input().pointerHeld(); }

  bool event() {
    const int k = r_.range(0, 100);
    if (k < 30) {  // a tap where the pointer is not already down
      if (held()) return send({{"cmd", "release"}});
      return send({{"cmd", "tap"}, {"screen", at(point())}});
    }
    if (k < 45) {  // a drag: press, a few moves, release
      if (held() && !send({{"cmd", "release"}})) return false;
      if (!send({{"cmd", "press"}, {"screen", at(point())}})) return false;
      const int moves = r_.range(1, 9);
      for (int m = 0; m < moves; ++m)
        if (!send({{"cmd", "move"}, {"screen", at(point())}})) return false;
      return !held() || send({{"cmd", "release"}});
    }
    if (k < 55) return send(held() ? json{{"cmd", "release"}} : json{{"cmd", "press"}, {"screen", at(point())}});
    if (k < 62) return send({{"cmd", "move"}, {"screen", at(point())}});
    if (k < 66) return send({{"cmd", "back"}});
    if (k < 86) {
      json step = {{"cmd", "step"}, {"frames", r_.range(1, 31)}};
      if (r_.range(0, 8) == 0) step["dt"] = 0.1;
      return send(step);
    }
    if (k < 92) {  // one to four digit keys
      std::string digits;
      for (int n = r_.range(1, 5); n > 0; --n) digits += static_cast<char>('0' + r_.range(0, 10));
      return send({{"cmd", "type"}, {"digits", digits}});
    }
    if (k < 98) {
      static const char* queries[] = {"scene", "hint",   "tree",
                                      "hash",  "sounds", "prefs"};  // not "log": it takes the lines checked here
      return send({{"cmd", queries[r_.range(0, 6)]}});
    }
    const auto& scenes = e_.sceneList();
    if (held() && !send({{"cmd", "release"}})) return false;
    if (!o_.scene.empty()) return send({{"cmd", "load"}, {"scene", o_.scene}});
    return send({{"cmd", "load"},
                 {"scene", scenes[static_cast<std::size_t>(r_.range(0, static_cast<int>(scenes.size())))].name}});
  }

  // The back key, given time, leaves every scene but the root one.
  bool leave() {
    if (held() && !send({{"cmd", "release"}})) return false;
    const std::string scene = e_.sceneName();
    if (scene == kRootScene) return true;
    for (int i = 0; i < kLeaveTries; ++i) {
      if (!send({{"cmd", "back"}}) || !send({{"cmd", "step"}, {"frames", kLeaveWaitFrames}})) return false;
      if (e_.sceneName() != scene) return true;
    }
    report("the back key does not leave \"" + scene + "\" (" + std::to_string(kLeaveTries) +
         " presses, two seconds apart)");
    return false;
  }

  bool configureAds() {
    if (o_.ads.empty()) return true;
    json set = json::parse(o_.ads, nullptr, false);
    if (set.is_discarded()) {
      report("--ads takes a JSON object of ad settings: " + o_.ads);
      return false;
    }
    return send({{"cmd", "ads"}, {"set", set}});
  }

  // Frames of the command just sent that ran with a stopped clock; those
  // with no pause held are counted in a row, and too many fail the run.
  bool checkClock(std::uint64_t framesBefore) {
    const FrameTime& t = e_.time();
    const std::uint64_t frames = t.frameCount - framesBefore;
    if (frames == 0) return true;
    if (t.timeScale != 0) {
      frozenFrames_ = 0;
      return true;
    }
    stoppedFrames_ += frames;
    if (e_.pauseHolders() != 0) {
      frozenFrames_ = 0;
      return true;
    }
    frozenFrames_ += frames;
    if (frozenFrames_ < kFrozenFrames) return true;
    report("the clock stood still for " + std::to_string(frozenFrames_) + " frames with no pause held");
    return false;
  }

  bool send(const json& cmd) {
    const std::string line = cmd.dump();
    recent_.push_back(line);
    if (recent_.size() > 20) recent_.pop_front();
    ++events_;
    ++visits_[e_.sceneName().empty() ? "(none)" : e_.sceneName()];
    noteForCrash(line);
    const std::uint64_t framesBefore = e_.time().frameCount;
    const auto t0 = Clock::now();
    const std::string reply = driver_.handle(line);
    const double secs = std::chrono::duration<double>(Clock::now() - t0).count();
    if (secs > slowest_) {
      slowest_ = secs;
      slowestLine_ = line;
    }
    if (secs > o_.slowReply) return failed("a slow reply: " + std::to_string(secs) + " s", reply);
    json j = json::parse(reply, nullptr, false);
    if (j.is_discarded()) return failed("a reply that is not JSON", reply);
    if (j.contains("error")) return failed("an error reply", reply);
    for (const LogLine& l : Log::take())
      if (l.level == LogLevel::Error) return failed("an error line: " + l.text, reply);
    if (ParentGate::tally.passed != 0) return failed("the parent gate was passed", reply);
    if (!checkClock(framesBefore)) return false;
    if (!o_.quiet && events_ % 100000 == 0)
      std::printf("monkey: %lld events, frame %llu, in \"%s\"\n", events_,
                  static_cast<unsigned long long>(e_.time().frameCount), e_.sceneName().c_str());
    return true;
  }

  void noteForCrash(const std::string& line) {
    const int n = std::snprintf(crashNote, sizeof crashNote, "at seed %llu, event %lld, in \"%s\"; last line: %.600s\n",
                                static_cast<unsigned long long>(o_.seed), events_, e_.sceneName().c_str(),
                                line.c_str());
    crashNoteSize = n < 0 ? 0 : std::min(static_cast<std::size_t>(n), sizeof crashNote - 1);
  }

  bool failed(const std::string& what, const std::string& reply) {
    report(what);
    std::fprintf(stderr, "  reply: %s\n", reply.c_str());
    return false;
  }
  // The exit status of run(): a finding is never a "true".
  int fail(const std::string& what) {
    report(what);
    return 1;
  }
  void report(const std::string& what) {
    std::fprintf(stderr, "monkey: seed %llu, event %lld, in \"%s\": %s\n  last lines:\n",
                 static_cast<unsigned long long>(o_.seed), events_, e_.sceneName().c_str(), what.c_str());
    for (const std::string& l : recent_) std::fprintf(stderr, "    %s\n", l.c_str());
  }

  Engine& e_;
  Options o_;
  Random r_;
  Driver driver_;
  long long events_ = 0;
  std::deque<std::string> recent_;
  std::map<std::string, long long> visits_;
  double slowest_ = 0;
  std::string slowestLine_;
  std::uint64_t stoppedFrames_ = 0;  // frames with a stopped clock, pause held or not
  std::uint64_t frozenFrames_ = 0;   // in a row, with no pause held
};

}  // namespace
}  // namespace fizz

int main(int argc, char** argv) {
  fizz::Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&]() -> const char* {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "fizz_monkey: %s needs a value\n", a.c_str());
        std::exit(2);
      }
      return argv[++i];
    };
    char* end = nullptr;
    if (a == "--events") {
      o.events = std::strtoll(value(), &end, 10);
    } else if (a == "--seed") {
      o.seed = std::strtoull(value(), &end, 10);
    } else if (a == "--gate-opens") {
      o.gateOpens = std::strtoll(value(), &end, 10);
      if (o.gateOpens < 0) end = nullptr;
    } else if (a == "--scene") {
      o.scene = value();
      continue;
    } else if (a == "--ads") {
      o.ads = value();
      continue;
    } else if (a == "--slow-reply") {
      o.slowReply = std::strtod(value(), &end);
      if (!(o.slowReply > 0)) end = nullptr;
    } else if (a == "--quiet") {
      o.quiet = true;
      continue;
    } else {
      std::fprintf(stderr,
                   "usage: fizz_monkey --events N --seed S [--scene NAME] [--gate-opens N] [--ads SETTINGS] "
                   "[--slow-reply SECONDS] [--quiet]\n");
      return 2;
    }
    if (!end || *end || o.events < 1) {
      std::fprintf(stderr, "fizz_monkey: %s takes a %s\n", a.c_str(),
                   a == "--slow-reply" ? "number of seconds above 0" : "whole number (events at least 1)");
      return 2;
    }
  }
  for (int sig : {SIGSEGV, SIGABRT, SIGFPE, SIGILL, SIGBUS}) std::signal(sig, fizz::onFatalSignal);
  fizz::registerGameScripts();
  fizz::Log::setEcho(false);
  fizz::EngineConfig cfg;
  cfg.dataDirs = fizz::gameDataDirs(argv[0]);
  cfg.seed = o.seed;
  fizz::Engine engine(cfg);
  if (!engine.loadProject()) {
    std::fprintf(stderr, "fizz_monkey: the scene list cannot be read\n");
    return 1;
  }
  fizz::Log::take();
  return fizz::Monkey(engine, o).run();
}
