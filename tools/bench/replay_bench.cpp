// The whole game as the bot plays it, headless: a recording of the bot's
// playthrough from "Main Menu" to the end (made at build time by
// `fizzworks --autoplay --record`) replayed frame by frame, every frame
// timed and its heap allocations counted, per scene.
//
// A steady frame is one before which the recording holds nothing (no input,
// no operation, no new run of frames), that neither loads a scene nor asks
// for one, in a scene that has run for a second already; the goal is no
// allocation in a steady frame of any scene. The frames with an entry also
// pay for reading it (one JSON line), which is why they are not counted as
// steady. A frame that asks for the next scene (the loading screen's last
// frame) is the load's first half: the request holds the scene's name and
// file for the frame that builds it, so it counts with the load.
//
// FIZZ_REPLAY_ALLOCS=1 prints, for the first 40 steady frames that allocate
// (FIZZ_REPLAY_ALLOCS=N: the first N), the scene and frame and the call
// stack of every allocation (raw addresses: `addr2line -i -f -C -e
// fizz_bench` names them).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "alloc_hook.h"
#include "recording_frames.h"
#include "automation/recorder.h"
#include "game.h"
#include "engine/engine.h"
#include "engine/log.h"

namespace {

using Clock = std::chrono::steady_clock;

double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const std::size_t i = std::min(v.size() - 1, static_cast<std::size_t>(p * (v.size() - 1) + 0.5));
  return v[i];
}

struct SceneFigures {
  std::vector<double> ms;          // every frame
  std::uint64_t steadyFrames = 0;  // and their allocations
  std::uint64_t steadyAllocs = 0;
  std::uint64_t allocatingSteady = 0;
};

constexpr std::uint64_t kSettleFrames = 60;

void Replay(benchmark::State& state) {
  fizz::Log::setEcho(false);
  fizz::registerGameScripts();
  const std::string file = FIZZ_REPLAY_FILE;
  const std::set<std::uint64_t> entries = fizz::bench::entryFrames(file);
  if (entries.empty()) {
    state.SkipWithError("no recording (build the fizz_playthrough target)");
    return;
  }
  const char* tellEnv = std::getenv("FIZZ_REPLAY_ALLOCS");
  const bool tell = tellEnv != nullptr;
  const std::uint64_t tellFrames =
      tell && std::atoll(tellEnv) > 1 ? static_cast<std::uint64_t>(std::atoll(tellEnv)) : 40;
  std::map<std::string, SceneFigures> scenes;
  std::vector<double> all;
  std::uint64_t frames = 0, told = 0;
  for (auto _ : state) {
    fizz::EngineConfig cfg;
    cfg.dataDirs = {FIZZ_SOURCE_DIR, FIZZ_GENERATED_DIR};
    fizz::Engine engine(cfg);
    engine.loadProject();
    fizz::Session session(engine);
    fizz::Replayer replayer(session);
    bool requested = false;  // the frame asked for a scene
    auto onRequested = engine.onSceneRequested;
    engine.onSceneRequested = [&requested, onRequested](const std::string& name) {
      requested = true;
      if (onRequested) onRequested(name);
    };
    if (!replayer.open(file)) {
      state.SkipWithError(replayer.error().c_str());
      return;
    }
    std::string scene;
    std::uint64_t sceneFrom = 0, loads = 0;
    for (;;) {
      const std::uint64_t frame = engine.time().frameCount + 1;
      const bool quiet = !entries.count(frame) && frame > sceneFrom + kSettleFrames;
      requested = false;
      if (tell && quiet && told < tellFrames) fizz::bench::traceAllocations(true);
      const std::uint64_t a0 = fizz::bench::allocationCount();
      const auto t0 = Clock::now();
      const bool more = replayer.stepFrame();
      const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
      const std::uint64_t allocs = fizz::bench::allocationCount() - a0;
      fizz::bench::traceAllocations(false);
      bool shown = false;
      if (!more) break;
      const bool steady = quiet && !requested;
      const bool changed = engine.sceneName() != scene || engine.scenesLoaded() != loads;
      loads = engine.scenesLoaded();
      if (changed) {
        scene = engine.sceneName();
        sceneFrom = frame;
      }
      SceneFigures& f = scenes[scene];
      f.ms.push_back(ms);
      all.push_back(ms);
      ++frames;
      if (steady && !changed) {
        ++f.steadyFrames;
        f.steadyAllocs += allocs;
        if (allocs) {
          ++f.allocatingSteady;
          if (tell && told++ < tellFrames) {
            std::fprintf(stderr, "steady frame %llu of \"%s\": %llu allocations\n",
                         static_cast<unsigned long long>(frame), scene.c_str(),
                         static_cast<unsigned long long>(allocs));
            fizz::bench::printTracedAllocations();
            shown = true;
          }
        }
      }
      if (!shown) fizz::bench::dropTracedAllocations();
    }
    if (!replayer.error().empty()) {
      state.SkipWithError(replayer.error().c_str());
      return;
    }
  }
  std::uint64_t steady = 0, steadyAllocs = 0, allocating = 0;
  for (auto& [name, f] : scenes) {
    steady += f.steadyFrames;
    steadyAllocs += f.steadyAllocs;
    allocating += f.allocatingSteady;
    std::printf("replay %-28s frames %6zu  p50 %7.3f ms  p99 %7.3f ms  max %7.3f ms  steady %6llu  allocs/steady %.4f"
                "  allocating %llu\n",
                ("\"" + name + "\"").c_str(), f.ms.size(), percentile(f.ms, 0.5), percentile(f.ms, 0.99),
                percentile(f.ms, 1.0), static_cast<unsigned long long>(f.steadyFrames),
                f.steadyFrames ? static_cast<double>(f.steadyAllocs) / static_cast<double>(f.steadyFrames) : 0.0,
                static_cast<unsigned long long>(f.allocatingSteady));
  }
  state.counters["frames"] = static_cast<double>(frames);
  state.counters["p50_ms"] = percentile(all, 0.5);
  state.counters["p99_ms"] = percentile(all, 0.99);
  state.counters["allocs_per_steady_frame"] =
      steady ? static_cast<double>(steadyAllocs) / static_cast<double>(steady) : 0.0;
  state.counters["allocating_steady_frames"] = static_cast<double>(allocating);
  // The goal is none; say so loudly when it slips.
  if (allocating)
    std::fprintf(stderr,
                 "replay: %llu steady frames allocate (the goal is none); FIZZ_REPLAY_ALLOCS=1 shows where\n",
                 static_cast<unsigned long long>(allocating));
}
BENCHMARK(Replay)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
