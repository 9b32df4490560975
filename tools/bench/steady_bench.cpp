// Heap allocations of the things a steady frame of the game does most: a
// lookup by name or path (`Engine::find`, which scripts call in their frame)
// and touches beginning (a trigger on a body that enters and leaves a target
// every other frame, each side with a script). The goal is none.
#include <benchmark/benchmark.h>

#include <string>

#include "alloc_hook.h"
#include "engine/collider.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/script.h"

namespace {

class Toucher : public fizz::Script {
  FIZZ_SCRIPT(Toucher)
 public:
  int touches = 0;
  static void describe(fizz::ClassBuilder<Toucher>&) {}
  void touch(fizz::Collider&) override { ++touches; }
};

void BM_Find(benchmark::State& state) {
  fizz::Engine e;
  auto& factory = e.createObject("Factory");
  for (int i = 0; i < 20; ++i) {
    auto& room = e.createObject(std::string("Room ").append(std::to_string(i)), &factory);
    for (int k = 0; k < 5; ++k) e.createObject(std::string("Thing ").append(std::to_string(k)), &room);
  }
  const std::string path = "Room 19/Thing 4";
  std::uint64_t allocations = 0;
  for (auto _ : state) {
    allocations += fizz::bench::allocationsDuring([&] { benchmark::DoNotOptimize(e.find(path)); });
  }
  if (!e.find(path)) state.SkipWithError("not found");
  state.counters["allocs_per_call"] =
      benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_Find)->Name("Steady/Find");

void BM_Touches(benchmark::State& state) {
  fizz::Log::setEcho(false);
  fizz::Engine e;
  auto& target = e.createObject("Target");
  target.add<fizz::BoxCollider>();
  target.add<Toucher>();
  auto& mover = e.createObject("Mover");
  mover.add<fizz::BoxCollider>()->isTrigger = true;
  mover.add<fizz::Body>()->gravityScale = 0;
  auto* toucher = mover.add<Toucher>();
  int frame = 0;
  auto step = [&] {
    mover.transform().setLocalPosition({++frame % 2 == 0 ? 0.0f : 5.0f, 0, 0});
    e.step(1.0f / 60);
  };
  for (int i = 0; i < 30; ++i) step();
  std::uint64_t allocations = 0;
  for (auto _ : state) allocations += fizz::bench::allocationsDuring(step);
  if (toucher->touches == 0) state.SkipWithError("no touches");
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_Touches)->Name("Steady/Touches")->Unit(benchmark::kMicrosecond);

}  // namespace
