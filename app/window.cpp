// The desktop modes on the SDL backend: the window, the offscreen run
// (SDL's offscreen video driver and dummy audio; what tests and machines
// without a display use) and the picture presenter behind the screenshots
// of the driver and the autoplay demo.
#include <SDL.h>

#include <cstdlib>
#include <cstring>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>

#include "app.h"
#include "automation/recorder.h"
#include "game.h"
#include "engine/engine.h"
#include "backends/sdl/art_requests.h"
#include "backends/sdl/play_loop.h"
#include "backends/sdl/sdl_presenter.h"
#include "backends/sdl/sdl_system.h"

namespace fizz {
namespace {

PlayOptions playOptions(const AppOptions& opt) {
  PlayOptions p;
  p.dataDirs = opt.dataDirs;
  p.seed = opt.seed;
  p.scene = opt.scene;
  p.frames = opt.frames;
  p.fixedDt = opt.dt;
  p.screenshot = opt.screenshot;
  p.quiet = opt.quiet;
  return p;
}

// --record, --replay and --hash-every in a loop that shows every frame: the
// player's input is written down as it is queued, or a recording's input
// and frame times take the player's place.
struct Recording {
  std::unique_ptr<Session> session;
  std::unique_ptr<Replayer> replayer;
  bool failed = false;
};

std::shared_ptr<Recording> attachRecording(const AppOptions& opt, PlayOptions& p) {
  if (opt.record.empty() && opt.replay.empty() && opt.hashEvery <= 0) return nullptr;
  auto rec = std::make_shared<Recording>();
  p.liveInput = opt.replay.empty();
  if (!opt.replay.empty() && opt.frames < 0) p.frames = 100000000;  // until the recording ends
  p.afterStart = [rec, opt](Engine& e) {
    rec->session = std::make_unique<Session>(e);
    rec->session->setHashEvery(opt.hashEvery, [](const std::string& line) { std::printf("%s\n", line.c_str()); });
    std::string error;
    if (!opt.replay.empty()) {
      rec->replayer = std::make_unique<Replayer>(*rec->session);
      if (!rec->replayer->open(opt.replay)) {
        std::fprintf(stderr, "fizzworks: %s\n", rec->replayer->error().c_str());
        rec->failed = true;
      }
    } else if (!opt.record.empty()) {
      // A recording starts from a new process: start again, recorded.
      const std::string scene = e.sceneName();
      e.resetProcess();
      if (!rec->session->startRecording(opt.record, error)) {
        std::fprintf(stderr, "fizzworks: %s\n", error.c_str());
        rec->failed = true;
      }
      if (std::string why = rec->session->apply({{"op", "loadNow"}, {"scene", scene}}); !why.empty()) {
        std::fprintf(stderr, "fizzworks: %s\n", why.c_str());
        rec->failed = true;
      }
    }
  };
  p.step = [rec](Engine&, float dt) {
    if (rec->failed) return false;
    if (rec->replayer) {
      if (rec->replayer->stepFrame()) return true;
      if (!rec->replayer->error().empty()) std::fprintf(stderr, "fizzworks: replay stopped: %s\n", rec->replayer->error().c_str());
      return false;
    }
    rec->session->recordQueuedInput();
    rec->session->step(dt);
    return true;
  };
  return rec;
}

int runLoop(const AppOptions& opt, bool offscreen) {
  registerGameScripts();
  PlayOptions p = playOptions(opt);
  p.offscreen = offscreen;
  auto rec = attachRecording(opt, p);
  p.afterStart = [before = p.afterStart, opt](Engine& e) {
    applyAdsOption(e, opt);
    if (before) before(e);
  };
  PlayLoop loop(p);
  const int code = loop.run();
  if (rec && rec->session) rec->session->stopRecording();  // while the engine still lives
  return rec && rec->failed ? 1 : code;
}

}  // namespace

bool windowAvailable() {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (driver && (!std::strcmp(driver, "offscreen") || !std::strcmp(driver, "dummy"))) return false;
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if (!(x11 && *x11) && !(wayland && *wayland)) return false;
  // A display is named; make sure SDL can reach it.
  SdlSystem probe(SDL_INIT_VIDEO);
  return probe.ok() && SDL_GetNumVideoDisplays() > 0;
}

// A game in a window starts its generator from the clock, so every launch
// plays its own round of cheer-ups, unless --seed names one. A recording
// writes down the state it started from, so its replay is exact; a replay
// takes the recording's own.
int runWindow(const AppOptions& opt) {
  AppOptions o = opt;
  if (!opt.seedGiven && opt.replay.empty()) {
    const auto ticks = static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    o.seed = (ticks ^ (ticks >> 29)) % 2147483647 + 1;
  }
  return runLoop(o, false);
}

int runOffscreen(const AppOptions& opt) { return runLoop(opt, true); }

std::unique_ptr<Presenter> makeOffscreenPresenter(Engine& engine) {
  const std::vector<std::string> dirs = engine.dataDirs();
  std::string error;
  auto presenter = PicturePresenter::create([dirs](const std::string& rel) { return findDataFile(dirs, rel); }, error);
  if (!presenter) std::fprintf(stderr, "fizzworks: no offscreen renderer: %s\n", error.c_str());
  return presenter;
}

}  // namespace fizz
