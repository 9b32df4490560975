// Benchmarks of the desktop game on SDL (offscreen video, dummy audio):
//   FirstFrame      process start to the first presented frame of "Main Menu"
//                   (the app run offscreen; warm caches: files and
//                   rasterised art); goal 100 ms. Also the process's end
//                   after that frame (`--frames 1`): exit_ms, goal 50 ms,
//                   and the whole run, total_ms
//   BusiestFrame    one frame of the play loop (events, step, present) in
//                   the scene with the most draw items, offscreen window of
//                   1500 x 1000, software renderer; goal p99 8 ms
//   FullScreenFade  the fader drawn over the whole 1500 x 1000 view at half
//                   strength: a presented frame with it less one without
//                   (fill_ms); goal 1 ms
//   DrawnReplay     the bot's whole-game playthrough (the recording of the
//                   replay benchmark) played back in the play loop: every
//                   frame (replayed step, present) timed, p50/p99 per scene;
//                   goal p99 8 ms in every scene
//   PeakMemory      peak RSS of one process visiting every scene in the real
//                   play loop (window, renderer, mixer); goal 64 MB
//   Floors          what the goals are ratios to, measured in the same run:
//                   a memcpy of the whole 1500 x 1000 window and a plain
//                   blend of a half see-through picture over all of it
//                   (FirstFrame runs its own floor: fizz_sdl_floor, the least
//                   SDL program that shows the same window's first frame)
//   Playthrough     the bot's whole game headless (`--autoplay --quiet`), a
//                   process timed from start to end: times real time
// Medians and 99th percentiles are reported as counters (milliseconds).
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "automation/recorder.h"
#include "game.h"
#include "engine/backend/draw_list.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/script.h"
#include "backends/sdl/art_requests.h"
#include "backends/sdl/play_loop.h"
#include "backends/sdl/sdl_presenter.h"
#include "backends/sdl/soft_draw.h"
#include "malloc_count.h"
#include "recording_frames.h"

namespace {

using Clock = std::chrono::steady_clock;

std::vector<std::string> dataDirs() { return {FIZZ_SOURCE_DIR, std::string(FIZZ_BINARY_DIR) + "/generated"}; }

double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const std::size_t i = std::min(v.size() - 1, static_cast<std::size_t>(p * (v.size() - 1) + 0.5));
  return v[i];
}

// Offscreen drivers, and a rasterised-art cache of the benchmark's own
// (warmed by the first run of each benchmark).
void offscreenDrivers() {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  setenv("FIZZ_CACHE_DIR", (std::string(FIZZ_BINARY_DIR) + "/bench-art-cache").c_str(), 1);
}

// The offscreen drivers and the game ready to run in this process, quietly.
void offscreenGame() {
  offscreenDrivers();
  fizz::Log::setEcho(false);
  fizz::registerGameScripts();
}

// Runs `argv` with its standard output on a pipe; seconds until a line
// starting with `marker` arrives (negative: never), then waits for the end
// (its time since the start in `*total`, when given).
double secondsToLine(const std::vector<std::string>& args, const char* marker, double* total = nullptr) {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  const auto start = Clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(fds[1], STDOUT_FILENO);
    close(fds[0]);
    close(fds[1]);
    std::vector<char*> av;
    for (auto& a : args) av.push_back(const_cast<char*>(a.c_str()));
    av.push_back(nullptr);
    execv(av[0], av.data());
    _exit(127);
  }
  close(fds[1]);
  FILE* out = fdopen(fds[0], "r");
  double seconds = -1;
  char line[512];
  while (out && std::fgets(line, sizeof line, out))
    if (seconds < 0 && std::strncmp(line, marker, std::strlen(marker)) == 0)
      seconds = std::chrono::duration<double>(Clock::now() - start).count();
  if (out) std::fclose(out);
  int status = 0;
  waitpid(pid, &status, 0);
  if (total) *total = std::chrono::duration<double>(Clock::now() - start).count();
  return seconds;
}

// The app to start: the built one, or FIZZ_BENCH_APP (a baseline build to
// compare against in the same run).
std::string appExe() {
  const char* other = std::getenv("FIZZ_BENCH_APP");
  return other && *other ? other : FIZZ_APP_EXE;
}

// The app's start to its first frame, and fizz_sdl_floor's, run alternately
// so both see the same load; the goals are the ratios.
void FirstFrame(benchmark::State& state) {
  offscreenDrivers();
  const std::vector<std::string> args = {appExe(), "--offscreen", "--scene", "Main Menu", "--frames", "1"};
  const std::vector<std::string> floorArgs = {FIZZ_FLOOR_EXE};
  if (secondsToLine(args, "fizzworks: first frame presented") < 0 ||
      secondsToLine(floorArgs, "floor: first frame presented") < 0) {  // warms the file cache
    state.SkipWithError("the app or the floor showed no first frame");
    return;
  }
  std::vector<double> ms, exitMs, totalMs, floorMs, floorTotalMs;
  for (auto _ : state) {
    double total = 0, floorTotal = 0;
    const double s = secondsToLine(args, "fizzworks: first frame presented", &total);
    state.SetIterationTime(std::max(s, 0.0));
    ms.push_back(s * 1000);
    exitMs.push_back((total - s) * 1000);
    totalMs.push_back(total * 1000);
    floorMs.push_back(secondsToLine(floorArgs, "floor: first frame presented", &floorTotal) * 1000);
    floorTotalMs.push_back(floorTotal * 1000);
  }
  state.counters["median_ms"] = percentile(ms, 0.5);
  state.counters["p99_ms"] = percentile(ms, 0.99);
  state.counters["exit_ms"] = percentile(exitMs, 0.5);
  state.counters["exit_p99_ms"] = percentile(exitMs, 0.99);
  state.counters["total_ms"] = percentile(totalMs, 0.5);
  state.counters["floor_ms"] = percentile(floorMs, 0.5);
  state.counters["floor_total_ms"] = percentile(floorTotalMs, 0.5);
  state.counters["x_floor"] = percentile(ms, 0.5) / std::max(percentile(floorMs, 0.5), 1e-3);
  state.counters["total_x_floor"] = percentile(totalMs, 0.5) / std::max(percentile(floorTotalMs, 0.5), 1e-3);
}
BENCHMARK(FirstFrame)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);

// The play loop offscreen (1500 x 1000, software renderer), quiet.
fizz::PlayOptions offscreenPlay() {
  fizz::PlayOptions o;
  o.offscreen = true;
  o.quiet = true;
  o.dataDirs = dataDirs();
  return o;
}

// Starts the play loop a benchmark measures; when it cannot, the benchmark is
// skipped with the reason.
bool started(fizz::PlayLoop& loop, benchmark::State& state) {
  std::string why;
  if (loop.start(why)) return true;
  state.SkipWithError(why.c_str());
  return false;
}

void BusiestFrame(benchmark::State& state) {
  offscreenGame();
  // The play loop itself: offscreen window of 1500 x 1000, software renderer.
  fizz::PlayLoop loop(offscreenPlay());
  if (!started(loop, state)) return;
  fizz::Engine& engine = loop.engine();
  // The busiest scene: the most draw items after a second of play.
  std::string busiest;
  std::size_t most = 0;
  std::vector<std::string> names;
  for (const auto& s : engine.sceneList()) names.push_back(s.name);
  for (const auto& name : names) {
    engine.loadScene(name);
    for (int i = 0; i < 61; ++i) loop.runFrame();
    if (engine.sceneName() == name && engine.drawList().items.size() > most) {
      most = engine.drawList().items.size();
      busiest = name;
    }
  }
  engine.loadScene(busiest);
  for (int i = 0; i < 61; ++i) loop.runFrame();
  std::vector<double> frame;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    loop.runFrame();
    frame.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
  }
  state.SetLabel(busiest + ", " + std::to_string(most) + " draw items");
  state.counters["median_ms"] = percentile(frame, 0.5);
  state.counters["p99_ms"] = percentile(frame, 0.99);
}
BENCHMARK(BusiestFrame)->Iterations(2000)->Unit(benchmark::kMillisecond);

// The pixel floors in a window's own pixels: the median of `runs` memcpys
// of the whole window into a buffer, and of `runs` plain blends of a half
// see-through picture of the window's size over it.
struct PixelFloors {
  double memcpyMs = 0, blendMs = 0;
};
PixelFloors pixelFloors(SDL_Window* window, int runs) {
  PixelFloors f;
  SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
  if (!surface || surface->format->BytesPerPixel != 4) return f;
  const int w = surface->w, h = surface->h, stride = surface->pitch / 4;
  std::vector<std::uint32_t> copy(static_cast<std::size_t>(stride) * h);
  std::vector<std::uint32_t> picture(static_cast<std::size_t>(w) * h);
  for (std::size_t i = 0; i < picture.size(); ++i)
    picture[i] = 0x80000000u | static_cast<std::uint32_t>(i * 2654435761u & 0xFFFFFFu);
  fizz::soft::Image from{picture.data(), w, h, w, nullptr, false};
  fizz::soft::Target to{static_cast<std::uint32_t*>(surface->pixels), stride, 0, 0, w, h};
  std::vector<double> m, b;
  for (int i = 0; i < runs; ++i) {
    const auto t0 = Clock::now();
    std::memcpy(copy.data(), surface->pixels, copy.size() * 4);
    benchmark::DoNotOptimize(copy.data());
    const auto t1 = Clock::now();
    fizz::soft::copyRect(to, from, 0, 0, w, h, 0, 0, w, h, false, false, {});
    benchmark::ClobberMemory();
    const auto t2 = Clock::now();
    m.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    b.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
  }
  f.memcpyMs = percentile(m, 0.5);
  f.blendMs = percentile(b, 0.5);
  return f;
}

void Floors(benchmark::State& state) {
  offscreenGame();
  fizz::PlayLoop loop(offscreenPlay());
  if (!started(loop, state)) return;
  PixelFloors f;
  for (auto _ : state) f = pixelFloors(loop.window(), 300);
  state.counters["memcpy_ms"] = f.memcpyMs;
  state.counters["blend_ms"] = f.blendMs;
}
BENCHMARK(Floors)->Iterations(1)->Unit(benchmark::kMillisecond);

// The bot's whole game with no window, as a process: wall time against the
// game time it plays (the recording's frames at 1/60 s, the same game).
std::uint64_t recordedFrames() {
  static std::uint64_t frames = [] {
    int fds[2];
    if (pipe(fds) != 0) return std::uint64_t{0};
    const pid_t pid = fork();
    if (pid == 0) {
      dup2(fds[1], STDOUT_FILENO);
      close(fds[0]);
      close(fds[1]);
      execl(appExe().c_str(), "fizzworks", "--headless", "--quiet", "--replay", FIZZ_REPLAY_FILE,
            static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    FILE* out = fdopen(fds[0], "r");
    unsigned long long n = 0;
    char line[512];
    while (out && std::fgets(line, sizeof line, out)) std::sscanf(line, "replayed %llu frames", &n);
    if (out) std::fclose(out);
    int status = 0;
    waitpid(pid, &status, 0);
    return static_cast<std::uint64_t>(n);
  }();
  return frames;
}

void Playthrough(benchmark::State& state) {
  const std::uint64_t frames = recordedFrames();
  if (frames == 0) {
    state.SkipWithError("the recording did not replay");
    return;
  }
  const std::vector<std::string> args = {appExe(), "--autoplay", "--quiet"};
  std::vector<double> wall;
  for (auto _ : state) {
    double total = 0;
    if (secondsToLine(args, "autoplay: ", &total) < 0) {
      state.SkipWithError("the bot did not finish");
      return;
    }
    state.SetIterationTime(total);
    wall.push_back(total);
  }
  const double played = static_cast<double>(frames) / 60.0;
  state.counters["played_s"] = played;
  state.counters["wall_s"] = percentile(wall, 0.5);
  state.counters["x_real_time"] = played / std::max(percentile(wall, 0.5), 1e-6);
}
BENCHMARK(Playthrough)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// The window as the last frame left it, then the same list drawn whole: true
// when a pixel differs (the colour channels; the unused fourth byte aside).
std::uint64_t uncompared = 0;
bool differs(fizz::PlayLoop& loop, std::vector<std::uint32_t>& kept) {
  SDL_Surface* surface = SDL_GetWindowSurface(loop.window());
  if (!surface || surface->format->BytesPerPixel != 4) return false;
  const auto* px = static_cast<const std::uint32_t*>(surface->pixels);
  const std::size_t n = static_cast<std::size_t>(surface->pitch / 4) * surface->h;
  kept.assign(px, px + n);
  const std::uint64_t pictures = loop.presenter().art().generation();
  loop.presenter().setPartialRedraw(false);
  loop.presenter().present(loop.engine().drawList());
  loop.presenter().setPartialRedraw(true);
  if (loop.presenter().art().generation() != pictures) {  // a picture came in between: not comparable
    ++uncompared;
    return false;
  }
  for (std::size_t i = 0; i < n; ++i)
    if ((kept[i] ^ px[i]) & 0xFFFFFFu) {
      std::printf("damage check: pixel %zu, %zu differs (%08x drawn in part, %08x whole)\n",
                  i % static_cast<std::size_t>(surface->pitch / 4), i / static_cast<std::size_t>(surface->pitch / 4),
                  kept[i], px[i]);
      return true;
    }
  return false;
}

void DrawnReplay(benchmark::State& state) {
  offscreenGame();
  std::uint64_t checkedFrames = 0;
  struct Figures {
    std::vector<double> all, settled;  // settled: after the scene's first second
    std::vector<double> step;          // the replayed step's part of each frame
    std::uint64_t idleFrames = 0;      // settled frames before which the recording holds nothing
    std::uint64_t settledAllocs = 0;   // their heap allocations, every thread and library
    int allocatingFrames = 0;          // of them, the frames that allocate
    int slow = 0, slowEarly = 0;       // frames over 8 ms; of them, in the scene's first second
    double slowStepMs = 0, slowMs = 0;
  };
  std::map<std::string, Figures> scenes;
  std::vector<double> all;
  PixelFloors floors;
  const std::set<std::uint64_t> entries = fizz::bench::entryFrames(FIZZ_REPLAY_FILE);
  for (auto _ : state) {
    std::unique_ptr<fizz::Session> session;
    std::unique_ptr<fizz::Replayer> replayer;
    std::string error;
    double prepareMs = 0;  // the scene hook's part of the step
    fizz::PlayOptions o = offscreenPlay();
    o.liveInput = false;
    o.frames = 100000000;  // until the recording ends
    o.afterStart = [&](fizz::Engine& e) {
      session = std::make_unique<fizz::Session>(e);
      replayer = std::make_unique<fizz::Replayer>(*session);
      if (!replayer->open(FIZZ_REPLAY_FILE)) error = replayer->error();
      e.onSceneLoaded = [&prepareMs, built = e.onSceneLoaded](const std::string& name) {
        const auto p0 = Clock::now();
        if (built) built(name);
        prepareMs += std::chrono::duration<double, std::milli>(Clock::now() - p0).count();
      };
    };
    double stepMs = 0;
    o.step = [&](fizz::Engine&, float) {
      const auto s0 = Clock::now();
      const bool more = error.empty() && replayer->stepFrame();
      stepMs = std::chrono::duration<double, std::milli>(Clock::now() - s0).count();
      return more;
    };
    fizz::PlayLoop loop(o);
    if (!loop.start(error) || !error.empty()) {
      state.SkipWithError(error.c_str());
      return;
    }
    std::string scene;
    std::uint64_t inScene = 0;
    // FIZZ_BENCH_FRAMES=1: every slow frame of a scene's first second, taken apart.
    const bool breakdown = std::getenv("FIZZ_BENCH_FRAMES") != nullptr;
    // FIZZ_BENCH_SHOTS=folder: the window as shown in the first frames of each scene.
    const char* shots = std::getenv("FIZZ_BENCH_SHOTS");
    auto shotFrame = [](std::uint64_t n) { return n == 1 || n == 2 || n == 3 || n == 5 || n == 8 || n == 12 || n == 20 || n == 40; };
    // FIZZ_BENCH_DAMAGE_CHECK=1: every frame drawn only where it changed is
    // drawn again whole and the two compared (not timed; prints the frames that differ).
    const bool damageCheck = std::getenv("FIZZ_BENCH_DAMAGE_CHECK") != nullptr;
    std::vector<std::uint32_t> partialPixels;
    int traceLeft = 200;
    for (;;) {
      const fizz::SvgCache::TurnStats art0 = loop.presenter().art().turnStats();
      prepareMs = 0;
      // FIZZ_BENCH_ALLOCS=scene: the stacks of the allocations of that scene's settled frames (the first 200).
      static const char* traceScene = std::getenv("FIZZ_BENCH_ALLOCS");
      const bool idle = !entries.count(loop.engine().time().frameCount + 1);
      const bool traced = traceScene && idle && inScene >= 60 && loop.engine().sceneName() == traceScene;
      if (traced) fizz::bench::traceMallocs(traceLeft);
      const std::uint64_t allocs0 = fizz::bench::mallocCount();
      const auto t0 = Clock::now();
      if (!loop.runFrame()) break;
      const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
      const std::uint64_t allocs = fizz::bench::mallocCount() - allocs0;
      if (traced) {
        traceLeft = std::max<int>(0, traceLeft - static_cast<int>(allocs));
        fizz::bench::traceMallocs(0);
      }
      if (std::getenv("FIZZ_BENCH_DAMAGE")) {
        long long area = 0;
        for (const SDL_Rect& r : loop.presenter().lastDamage()) area += static_cast<long long>(r.w) * r.h;
        std::printf("damage %s %zu rects %lld px %.2f ms\n", loop.engine().sceneName().c_str(),
                    loop.presenter().lastDamage().size(), area, ms);
      }
      if (damageCheck) {
        if (!differs(loop, partialPixels))
          ++checkedFrames;
        else
          std::printf("damage check: frame %llu of \"%s\" differs when drawn whole\n",
                      static_cast<unsigned long long>(all.size() + 1), loop.engine().sceneName().c_str());
      }
      const std::string& now = loop.engine().sceneName();
      if (now != scene) {
        scene = now;
        inScene = 0;
      }
      if (shots && shotFrame(inScene + 1)) {  // what the window shows, as presented
        const std::string file = std::string(shots) + "/" + scene + "-" + std::to_string(loop.engine().scenesLoaded()) +
                                 "-" + std::to_string(inScene + 1) + ".png";
        if (SDL_Surface* shown = SDL_GetWindowSurface(loop.window()))
          if (SDL_Surface* rgba = SDL_ConvertSurfaceFormat(shown, SDL_PIXELFORMAT_RGBA32, 0)) {
            std::string why;
            fizz::savePng(rgba, file, why);
            SDL_FreeSurface(rgba);
          }
      }
      if (breakdown && ms > 8 && inScene < 60) {
        const fizz::SvgCache::TurnStats& art = loop.presenter().art().turnStats();
        std::printf("slow %-18s frame %3llu  %6.2f ms: step %6.2f (scene hook %6.2f), rest %6.2f; "
                    "textures %3llu in %6.2f ms, waited %6.2f ms, destroyed %5.2f ms\n",
                    ("\"" + scene + "\"").c_str(), static_cast<unsigned long long>(inScene + 1), ms, stepMs,
                    prepareMs, ms - stepMs, static_cast<unsigned long long>(art.pictures - art0.pictures),
                    art.turnMs - art0.turnMs, art.waitMs - art0.waitMs, art.destroyMs - art0.destroyMs);
      }
      Figures& f = scenes[scene];
      f.all.push_back(ms);
      f.step.push_back(stepMs);
      if (++inScene > 60) {
        f.settled.push_back(ms);
        if (idle) {
          ++f.idleFrames;
          f.settledAllocs += allocs;
          if (allocs) ++f.allocatingFrames;
        }
      }
      if (ms > 8) {
        ++f.slow;
        if (inScene <= 60) ++f.slowEarly;
        f.slowMs += ms;
        f.slowStepMs += stepMs;
      }
      all.push_back(ms);
    }
    if (replayer && !replayer->error().empty()) {
      state.SkipWithError(replayer->error().c_str());
      return;
    }
    floors = pixelFloors(loop.window(), 200);
  }
  std::printf("floors: memcpy of the window %.3f ms, plain blend of it %.3f ms\n", floors.memcpyMs, floors.blendMs);
  if (checkedFrames)
    std::printf("damage check: %llu frames the same drawn whole (%llu of them not compared: a picture came in)\n",
                static_cast<unsigned long long>(checkedFrames), static_cast<unsigned long long>(uncompared));
  for (auto& [name, f] : scenes)
    std::printf("drawn %-28s frames %6zu  p50 %6.2f ms  p99 %6.2f ms  settled p50 %6.2f ms  p99 %6.2f ms  max %6.2f ms"
                "  step p50 %5.2f ms  over 8 ms: %d (%d in the first second, step %.0f%% of their time)"
                "  settled p50 %.2fx memcpy  idle settled frames %llu, allocations %.2f a frame (%d frames allocate)\n",
                ("\"" + name + "\"").c_str(), f.all.size(), percentile(f.all, 0.5), percentile(f.all, 0.99),
                percentile(f.settled, 0.5), percentile(f.settled, 0.99), percentile(f.settled, 1.0),
                percentile(f.step, 0.5), f.slow, f.slowEarly, f.slowMs > 0 ? 100 * f.slowStepMs / f.slowMs : 0.0,
                floors.memcpyMs > 0 ? percentile(f.settled, 0.5) / floors.memcpyMs : 0.0,
                static_cast<unsigned long long>(f.idleFrames),
                f.idleFrames ? static_cast<double>(f.settledAllocs) / static_cast<double>(f.idleFrames) : 0.0,
                f.allocatingFrames);
  state.counters["frames"] = static_cast<double>(all.size());
  state.counters["p50_ms"] = percentile(all, 0.5);
  state.counters["p99_ms"] = percentile(all, 0.99);
  state.counters["memcpy_ms"] = floors.memcpyMs;
  state.counters["blend_ms"] = floors.blendMs;
}
BENCHMARK(DrawnReplay)->Iterations(1)->Unit(benchmark::kMillisecond);

void FullScreenFade(benchmark::State& state) {
  offscreenGame();
  fizz::PlayLoop loop(offscreenPlay());
  if (!started(loop, state)) return;
  fizz::DrawList plain;
  plain.clearColor = {0.4f, 0.6f, 0.8f, 1};
  fizz::DrawList faded = plain;
  fizz::DrawItem fade;
  fade.art = fizz::ArtTable::intern("art/common/fader.svg");
  const float w = plain.windowSize.x, h = plain.windowSize.y;
  fade.corners[0] = {0, 0};
  fade.corners[1] = {w, 0};
  fade.corners[2] = {w, h};
  fade.corners[3] = {0, h};
  fade.pixelSize = {w, h};
  fade.color = {1, 1, 1, 0.5f};
  faded.items.push_back(fade);
  auto timed = [&](const fizz::DrawList& list) {
    const auto t0 = Clock::now();
    loop.presenter().present(list);
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
  };
  for (int i = 0; i < 20; ++i) {  // the fader's picture made, every buffer at its size
    timed(faded);
    timed(plain);
  }
  std::vector<double> with, without;
  for (auto _ : state) {
    with.push_back(timed(faded));
    without.push_back(timed(plain));
  }
  state.counters["frame_ms"] = percentile(with, 0.5);
  state.counters["frame_p99_ms"] = percentile(with, 0.99);
  state.counters["fill_ms"] = percentile(with, 0.5) - percentile(without, 0.5);
}
BENCHMARK(FullScreenFade)->Iterations(300)->Unit(benchmark::kMillisecond);

// In a child process (this binary with --visit-scenes): the play loop
// offscreen, every scene of the list for two seconds of play each.
int visitScenes() {
  fizz::Log::setEcho(false);
  fizz::registerGameScripts();
  fizz::PlayLoop loop(offscreenPlay());
  std::string why;
  if (!loop.start(why)) {
    std::fprintf(stderr, "%s\n", why.c_str());
    return 1;
  }
  std::vector<std::string> names;
  for (const auto& s : loop.engine().sceneList()) names.push_back(s.name);
  const bool verbose = std::getenv("FIZZ_BENCH_VERBOSE") != nullptr;
  for (const auto& name : names) {
    loop.engine().loadScene(name);
    for (int i = 0; i < 120; ++i) loop.runFrame();
    if (verbose) {
      rusage now{};
      getrusage(RUSAGE_SELF, &now);
      std::fprintf(stderr, "%-18s pictures %3zu, %6.1f Mpixels, peak RSS %6.1f MB\n", name.c_str(),
                   loop.presenter().art().pictureCount(), loop.presenter().art().pixelCount() / 1e6,
                   now.ru_maxrss / 1024.0);
    }
  }
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  std::printf("peak_rss_kb %ld\n", ru.ru_maxrss);
  return 0;
}

void PeakMemory(benchmark::State& state) {
  offscreenDrivers();
  double kb = 0;
  for (auto _ : state) {
    int fds[2];
    if (pipe(fds) != 0) break;
    const pid_t pid = fork();
    if (pid == 0) {
      dup2(fds[1], STDOUT_FILENO);
      close(fds[0]);
      close(fds[1]);
      execl("/proc/self/exe", "fizz_sdl_bench", "--visit-scenes", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    FILE* out = fdopen(fds[0], "r");
    char line[256];
    while (out && std::fgets(line, sizeof line, out)) std::sscanf(line, "peak_rss_kb %lf", &kb);
    if (out) std::fclose(out);
    int status = 0;
    waitpid(pid, &status, 0);
  }
  if (kb <= 0) state.SkipWithError("the visit did not finish");
  state.counters["peak_rss_mb"] = kb / 1024;
}
BENCHMARK(PeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--visit-scenes") == 0) return visitScenes();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
