// The overlap pass alone: N objects with box colliders on a grid where each
// overlaps its neighbours (half of them triggers, a third with a body, one in
// ten a circle), swaying a little so the tree keeps moving proxies. Reports
// time per frame, the overlapping pairs and heap allocations per frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "alloc_hook.h"
#include "engine/collider.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "motion/physics.h"

namespace {

std::vector<fizz::SceneObject*> buildColliders(fizz::Engine& e, int count) {
  std::vector<fizz::SceneObject*> objects;
  for (int i = 0; i < count; ++i) {
    auto& o = e.createObject(std::string("c").append(std::to_string(i)));
    o.transform().setLocalPosition({static_cast<float>(i % 10) * 0.5f - 2.5f, static_cast<float>(i / 10) * 0.3f, 0});
    if (i % 10 == 9)
      o.add<fizz::CircleCollider>()->isTrigger = i % 2 == 0;
    else
      o.add<fizz::BoxCollider>()->isTrigger = i % 2 == 0;
    if (i % 3 == 0) o.add<fizz::Body>()->gravityScale = 0;
    objects.push_back(&o);
  }
  return objects;
}

void BM_Overlap(benchmark::State& state) {
  fizz::Log::setEcho(false);
  fizz::Engine e;
  const auto objects = buildColliders(e, static_cast<int>(state.range(0)));
  int frame = 0;
  // Every object swings by a few hundredths, each in its own phase.
  auto sway = [&] {
    ++frame;
    for (std::size_t i = 0; i < objects.size(); ++i) {
      fizz::Vec3 p = objects[i]->transform().localPosition();
      p.x += 0.01f * std::sin(static_cast<float>(frame + static_cast<int>(i)) * 0.1f);
      objects[i]->transform().setLocalPosition(p);
    }
  };
  for (int i = 0; i < 30; ++i) {
    sway();
    e.physics().step(e, 1.0f / 60);
  }
  std::uint64_t allocations = 0;
  for (auto _ : state) {
    state.PauseTiming();
    sway();
    state.ResumeTiming();
    allocations += fizz::bench::allocationsDuring([&] { e.physics().step(e, 1.0f / 60); });
  }
  state.counters["pairs"] = static_cast<double>(e.physics().overlapCount());
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_Overlap)->Name("Physics/Overlap")->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
