// The automation driver mode: JSON commands on standard input, one JSON
// reply per line on standard output, logs and state hashes on standard
// error. Settings live in memory unless FIZZ_DATA_DIR names a folder, so
// automation never touches a player's answers.
#include "automation/driver.h"

#include "automation/ads_command.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>

#include "app.h"
#include "game.h"
#include "engine/backend/json_input.h"
#include "engine/log.h"
#include "engine/backend/presenter.h"
#include "engine/settings.h"

namespace fizz {

// Builds one engine and one Driver around it, then lets the Driver's session do the rest. A
// replay, or an optional recording followed by the start scene, runs before the first command is
// read, and a failure there ends the run with 1. After that each input line yields one flushed
// reply until input ends or a command asks to quit.
int runDriver(const AppOptions& opt) {
  registerGameScripts();
  if (opt.quiet) Log::setEcho(false);
  // Declared before the engine so that it is destroyed after it: the config holds only a raw
  // pointer, null when the variable is unset.
  std::unique_ptr<Settings> settings;
  if (std::getenv("FIZZ_DATA_DIR")) settings = std::make_unique<Settings>();
  EngineConfig cfg;
  cfg.dataDirs = opt.dataDirs;
  cfg.seed = opt.seed;
  cfg.settings = settings.get();
  Engine engine(cfg);
  engine.loadProject();
  applyAdsOption(engine, opt);

  DriverOptions dopt;
  dopt.dt = opt.dt;
  dopt.seed = opt.seed;
  dopt.hashEvery = opt.hashEvery;
  if (!opt.screenshotDir.empty()) dopt.screenshotDir = opt.screenshotDir;
  dopt.makePresenter = [](Engine& e) -> std::unique_ptr<Presenter> {
    // The final 0 keeps a value already in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    return makeOffscreenPresenter(e);
  };
  Driver driver(
      engine, [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); }, dopt);
  addAdsCommand(driver);

  std::string error;
  if (!opt.replay.empty()) {
    if (!opt.scene.empty())
      std::fprintf(stderr, "fizzworks: --scene is ignored with --replay (the recording has its own)\n");
    if (!driver.session().replay(opt.replay, error)) {
      std::fprintf(stderr, "fizzworks: replay stopped: %s\n", error.c_str());
      return 1;
    }
    std::fprintf(stderr, "fizzworks: replayed %llu frames of %s\n",
                 static_cast<unsigned long long>(driver.session().replayedFrames()), opt.replay.c_str());
  } else {
    // Recording starts before the scene load, so the load is applied with the recording already
    // running.
    if (!opt.record.empty() && !driver.session().startRecording(opt.record, error)) {
      std::fprintf(stderr, "fizzworks: %s\n", error.c_str());
      return 1;
    }
    if (!opt.scene.empty()) {
      // A name needs more than the suffix to count as a file: "a.json" does, ".json" alone is
      // looked up as a scene.
      const bool file = opt.scene.size() > 5 && opt.scene.substr(opt.scene.size() - 5) == ".json";
      nlohmann::json op = {{"op", "loadNow"}, {file ? "file" : "scene", opt.scene}};
      if (std::string why = driver.session().apply(op); !why.empty()) {
        std::fprintf(stderr, "fizzworks: %s\n", why.c_str());
        return 1;
      }
    }
  }

  std::ios::sync_with_stdio(false);
  std::string line;
  std::size_t lineNo = 0;
  // The quit test comes first, so no further line is waited for after a quit.
  for (LineRead r; !driver.quitRequested() && (r = readBoundedLine(std::cin, line)) != LineRead::End;) {
    ++lineNo;
    // An overlong line is answered and skipped; the session goes on.
    const std::string reply =
        (r == LineRead::TooLong ? Driver::errorReply("stdin: " + lineTooLong(lineNo) + "; the line is skipped")
                                : driver.handle(line)) +
        "\n";
    std::fwrite(reply.data(), 1, reply.size(), stdout);
    std::fflush(stdout);
  }
  driver.session().stopRecording();
  return 0;
}

}  // namespace fizz
