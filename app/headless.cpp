// Headless runner: the null backend at a fixed frame time, with a report on
// standard output (scene changes, sounds, the state hash with --hash-every).
// With --replay it plays a recording back instead.
#include <cstdio>

#include "app.h"
#include "automation/recorder.h"
#include "game.h"
#include "engine/log.h"
#include "engine/sound.h"

namespace fizz {

int runHeadless(const AppOptions& opt) {
  registerGameScripts();
  if (opt.quiet) Log::setEcho(false);
  EngineConfig cfg;
  cfg.dataDirs = opt.dataDirs;
  cfg.seed = opt.seed;
  Engine engine(cfg);
  engine.setDrawing(false);  // nothing shows the frames: no draw list is built
  engine.loadProject();
  applyAdsOption(engine, opt);
  Session session(engine);
  session.setHashEvery(opt.hashEvery, [](const std::string& line) { std::printf("%s\n", line.c_str()); });
  if (!opt.replay.empty()) return replayToTheEnd(session, opt.replay);
  if (!startRecordingIfAsked(session, opt.record)) return 1;
  std::string scene = opt.scene;
  if (scene.empty() && !engine.sceneList().empty()) scene = engine.sceneList().front().name;
  bool ok;
  if (scene.size() > 5 && scene.substr(scene.size() - 5) == ".json") {
    ok = engine.load({{}, scene, SceneRequest::When::Now});
  } else {
    ok = session.apply({{"op", "loadNow"}, {"scene", scene}}).empty();
  }
  if (!ok) {
    std::fprintf(stderr, "fizzworks: could not load scene \"%s\"\n", scene.c_str());
    return 1;
  }
  std::printf("scene \"%s\" loaded: %zu root objects\n", engine.sceneName().c_str(), engine.roots().size());
  std::string last = engine.sceneName();
  const int frames = opt.frames < 0 ? 600 : opt.frames;
  for (int f = 0; f < frames; ++f) {
    session.step(opt.dt);
    if (engine.sceneName() != last) {
      last = engine.sceneName();
      std::printf("frame %d: scene \"%s\"\n", f + 1, last.c_str());
    }
    if (!opt.quiet)
      if (NullAudio* a = engine.nullAudio())
        for (auto& e : a->takeEvents())
          std::printf("frame %d: sound %s %s on %s\n", f + 1, e.action.c_str(), e.clip.c_str(), e.source.c_str());
  }
  session.stopRecording();
  std::printf("%d frames run (%.2f s of game time) in \"%s\"\n", frames, engine.time().time,
              engine.sceneName().c_str());
  return 0;
}

}  // namespace fizz
