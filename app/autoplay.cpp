// The autoplay mode: the playthrough bot plays from "Main Menu" (or
// --scene) and prints each step; --until stops it when a scene is reached.
// With --offscreen and --screenshot-dir it saves a picture of every scene
// it reaches. With --replay it plays a recording back instead of playing.
// Exit status: 0 when the goal was reached, 1 when stuck or failed.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app.h"
#include "automation/bot.h"
#include "automation/recorder.h"
#include "game.h"
#include "engine/backend/draw_list.h"
#include "engine/log.h"
#include "engine/backend/presenter.h"

namespace fizz {

namespace {
std::string fileNameOf(const std::string& scene) {
  std::string s;
  for (char c : scene) s += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return s.empty() ? "scene" : s;
}
}  // namespace

int runAutoplay(const AppOptions& opt) {
  registerGameScripts();
  if (opt.quiet) Log::setEcho(false);
  EngineConfig cfg;
  cfg.dataDirs = opt.dataDirs;
  cfg.seed = opt.seed;
  Engine engine(cfg);  // settings in memory: every run starts as a first run
  // A draw list is built only where a presenter shows it (screenshots).
  engine.setDrawing(opt.offscreen && !opt.screenshotDir.empty());
  engine.loadProject();
  applyAdsOption(engine, opt);
  Session session(engine);
  session.setHashEvery(opt.hashEvery, [](const std::string& line) { std::printf("%s\n", line.c_str()); });

  if (!opt.replay.empty()) return replayToTheEnd(session, opt.replay);
  if (!startRecordingIfAsked(session, opt.record)) return 1;
  const std::string start = opt.scene.empty() ? "Main Menu" : opt.scene;
  if (std::string why = session.apply({{"op", "loadNow"}, {"scene", start}}); !why.empty()) {
    std::fprintf(stderr, "fizzworks: autoplay cannot start: %s\n", why.c_str());
    return 1;
  }

  std::unique_ptr<Presenter> presenter;
  if (opt.offscreen && !opt.screenshotDir.empty()) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    presenter = makeOffscreenPresenter(engine);
    std::error_code ec;
    std::filesystem::create_directories(opt.screenshotDir, ec);
    if (!presenter) std::printf("autoplay: no renderer in this build; no screenshots\n");
  }

  BotOptions bo;
  bo.dt = opt.dt;
  bo.until = opt.until;
  if (!opt.choose.empty()) bo.choices.push_back(opt.choose);
  const auto save = [&](const std::string& name) {
    const std::string file = (std::filesystem::path(opt.screenshotDir) / (name + ".png")).string();
    presenter->present(engine.drawList());
    std::string why;
    if (presenter->screenshot(file, why))
      std::printf("autoplay: saved %s\n", file.c_str());
    else
      std::printf("autoplay: could not save %s: %s\n", file.c_str(), why.c_str());
  };
  int sceneIndex = 0, stepIndex = 0;
  std::string sceneName = start;
  bo.print = [&](const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
    // A step's line is printed when the step ends: the picture shows its result.
    if (presenter && opt.screenshotSteps) {
      char name[32];
      std::snprintf(name, sizeof name, "%02d-%03d-", sceneIndex, ++stepIndex);
      save(name + fileNameOf(sceneName));
    }
  };
  if (presenter)
    bo.sceneShown = [&](const std::string& scene, int index) {
      sceneIndex = index;
      sceneName = scene;
      char prefix[16];
      std::snprintf(prefix, sizeof prefix, "%02d-", index);
      save(prefix + fileNameOf(scene));
    };

  Bot bot(session, bo);
  const Bot::Result result = bot.run();
  session.stopRecording();
  for (auto& c : bot.unusedChoices()) std::printf("autoplay: no scene asked for the choice \"%s\"\n", c.c_str());
  switch (result) {
    case Bot::Result::Reached:
      std::printf("autoplay: %s (%d steps)\n", bot.reason().c_str(), bot.steps());
      return 0;
    case Bot::Result::Finished:
      if (!opt.until.empty()) {
        std::printf("autoplay: %s, without reaching \"%s\"\n", bot.reason().c_str(), opt.until.c_str());
        return 1;
      }
      std::printf("autoplay: %s (%d steps)\n", bot.reason().c_str(), bot.steps());
      return 0;
    case Bot::Result::Stuck:
    case Bot::Result::TimedOut:
    case Bot::Result::Failed:
      std::printf("autoplay: FAILED: %s\n", bot.reason().c_str());
      return 1;
  }
  return 1;
}

}  // namespace fizz
