// Cost of one tween step: N root objects, each moved by one endless world
// move of 2 s with ease-out quadratic, stepped at 16 ms frames. The same
// workload runs through tweeny (its public API only: one tween of three
// floats per object, rewound when it ends, its values written to the
// object's position). Reports time per tween and heap allocations per frame.
#include <benchmark/benchmark.h>
#include <tweeny/tweeny.h>

#include <cstdint>
#include <vector>

#include "alloc_hook.h"
#include "engine/engine.h"
#include "engine/tween.h"

namespace {

constexpr float kFrameSeconds = 0.016f;
constexpr std::int32_t kFrameMs = 16;
constexpr float kDurationSeconds = 2.0f;
constexpr std::uint32_t kDurationMs = 2000;
constexpr int kWarmFrames = 10;  // every tween started, storage settled

// Scattered starts and ends, so no two tweens compute the same numbers.
fizz::Vec3 startOf(int i) { return {static_cast<float>(i % 97), static_cast<float>(i % 89) * 0.5f, 0}; }
fizz::Vec3 endOf(int i) { return {static_cast<float>(i % 31) - 15.0f, static_cast<float>(i % 37), 0}; }

std::vector<fizz::SceneObject*> makeObjects(fizz::Engine& engine, int count) {
  std::vector<fizz::SceneObject*> objects;
  objects.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    auto& o = engine.createObject("Moved");
    o.transform().setPosition(startOf(i));
    objects.push_back(&o);
  }
  return objects;
}

void report(benchmark::State& state, int count, std::uint64_t allocations) {
  // Seconds per tween step, shown as e.g. "4.2ns".
  state.counters["per_tween"] = benchmark::Counter(
      static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * count);
}

void ours(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  fizz::Engine engine;
  fizz::TweenEngine tweens;
  const auto objects = makeObjects(engine, count);
  for (int i = 0; i < count; ++i) tweens.move(*objects[i], endOf(i), kDurationSeconds).loops(-1);
  for (int f = 0; f < kWarmFrames; ++f) tweens.update(kFrameSeconds);

  std::uint64_t allocations = 0;
  for (auto _ : state) {
    allocations += fizz::bench::allocationsDuring([&] { tweens.update(kFrameSeconds); });
  }
  benchmark::DoNotOptimize(objects.front()->transform().position());
  if (tweens.activeCount() != static_cast<std::size_t>(count)) state.SkipWithError("tweens were lost");
  report(state, count, allocations);
}

void theirs(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  fizz::Engine engine;
  const auto objects = makeObjects(engine, count);
  using Move = tweeny::tween<float, float, float>;
  std::vector<Move> tweens;
  tweens.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    const fizz::Vec3 a = startOf(i), b = endOf(i);
    tweens.push_back(
        tweeny::from(a.x, a.y, a.z).to(b.x, b.y, b.z).during(kDurationMs).via(tweeny::easing::quadraticOut));
  }
  auto frame = [&] {
    for (std::size_t i = 0; i < tweens.size(); ++i) {
      Move& t = tweens[i];
      const auto& v = t.step(kFrameMs);
      objects[i]->transform().setPosition({v[0], v[1], v[2]});
      if (t.progress() >= 1.0f) t.seek(0.0f);  // endless: start the next pass
    }
  };
  for (int f = 0; f < kWarmFrames; ++f) frame();

  std::uint64_t allocations = 0;
  for (auto _ : state) {
    allocations += fizz::bench::allocationsDuring(frame);
  }
  benchmark::DoNotOptimize(objects.front()->transform().position());
  report(state, count, allocations);
}

const bool registered = [] {
  for (auto* b :
       {benchmark::RegisterBenchmark("Tween/Ours", ours), benchmark::RegisterBenchmark("Tween/Tweeny", theirs)})
    b->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
  return true;
}();

}  // namespace
