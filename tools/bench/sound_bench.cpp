// One call to the null audio backend (a one-shot from a source three levels
// deep, a path longer than a short string), once its ring of recorded calls
// has reached its size: time and heap allocations per call (the goal is none).
#include <benchmark/benchmark.h>

#include "alloc_hook.h"
#include "engine/engine.h"
#include "engine/sound.h"

namespace {

void BM_NullSoundCall(benchmark::State& state) {
  fizz::Engine e;
  auto& station = e.createObject("Processing Station");
  auto& machine = e.createObject("Juice Machine", &station);
  auto& speaker = e.createObject("Speaker", &machine);
  auto* s = speaker.add<fizz::SoundSource>();
  const fizz::SoundClip clip{"processing_pour_long"};
  for (std::size_t i = 0; i < fizz::NullAudio::kKeptEvents * 2; ++i) s->playOnce(clip);
  e.audio().update(10);  // the one-shots end
  std::uint64_t allocations = 0;
  for (auto _ : state) {
    allocations += fizz::bench::allocationsDuring([&] {
      s->playOnce(clip);
      e.audio().update(10);
    });
  }
  state.counters["allocs_per_call"] =
      benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_NullSoundCall)->Name("Sound/NullCall");

}  // namespace
