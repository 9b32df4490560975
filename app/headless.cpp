// Headless runner: null backend, fixed frame time, a report on stdout.
#include "app.h"

#include <cstdio>
#include <filesystem>

#include "game.h"
#include "platform/log.h"
#include "platform/sound.h"

namespace fizz {

int runHeadless(const AppOptions& opt) {
  registerGameScripts();
  EngineConfig cfg;
  cfg.dataDirs = opt.dataDirs;
  cfg.seed = opt.seed;
  Engine engine(cfg);
  engine.loadProject();
  std::string scene = opt.scene;
  if (scene.empty() && !engine.sceneList().empty()) scene = engine.sceneList().front().name;
  bool ok;
  if (scene.size() > 5 && scene.substr(scene.size() - 5) == ".json") ok = engine.loadSceneFileNow(scene);
  else ok = engine.loadSceneNow(scene);
  if (!ok) {
    std::fprintf(stderr, "fizzworks: could not load scene \"%s\"\n", scene.c_str());
    return 1;
  }
  std::printf("scene \"%s\" loaded: %zu root objects\n", engine.sceneName().c_str(), engine.roots().size());
  std::string last = engine.sceneName();
  const int frames = opt.frames < 0 ? 600 : opt.frames;
  for (int f = 0; f < frames; ++f) {
    engine.step(opt.dt);
    if (engine.sceneName() != last) {
      last = engine.sceneName();
      std::printf("frame %d: scene \"%s\"\n", f + 1, last.c_str());
    }
    if (!opt.quiet)
      if (NullAudio* a = engine.nullAudio())
        for (auto& e : a->takeEvents())
          std::printf("frame %d: sound %s %s on %s\n", f + 1, e.action.c_str(), e.clip.c_str(), e.source.c_str());
  }
  std::printf("%d frames run (%.2f s of game time) in \"%s\"\n", frames, engine.time().time,
              engine.sceneName().c_str());
  return 0;
}

}  // namespace fizz
