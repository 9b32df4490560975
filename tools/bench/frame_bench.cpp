// A whole engine frame on a busy synthetic scene (sprites, overlapping
// triggers and bodies, endless tweens, a UI label): time per frame and heap
// allocations per steady frame (the goal is none).
#include <benchmark/benchmark.h>

#include "alloc_hook.h"
#include "engine/camera.h"
#include "engine/collider.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/sprite.h"
#include "engine/ui.h"

namespace {

void buildScene(fizz::Engine& e, int objects) {
  auto& cam = e.createObject("Main Camera");
  cam.transform().setLocalPosition({0, 0, -10});
  cam.add<fizz::Camera>();
  for (int i = 0; i < objects; ++i) {
    auto& o = e.createObject("o" + std::to_string(i));
    o.transform().setLocalPosition({static_cast<float>(i % 10) * 0.5f - 2.5f, static_cast<float>(i / 10) * 0.3f, 0});
    auto* s = o.add<fizz::Sprite>();
    s->art.path = "art/common/star.svg";
    s->sortingOrder = i % 7;
    o.add<fizz::BoxCollider>()->isTrigger = i % 2 == 0;
    if (i % 3 == 0) o.add<fizz::Body>()->gravityScale = 0;
    // A small sway, so the scene keeps its layout (and its overlaps) over time.
    e.tweens().move(o, {0.2f, 0.1f, 0}, 2).relative().loops(-1, fizz::LoopType::BackAndForth);
  }
  auto& canvas = e.createObject("Canvas");
  canvas.add<fizz::Canvas>();
  auto& label = e.createObject("Label", &canvas);
  label.add<fizz::UiRect>();
  label.add<fizz::UiImage>();
  label.add<fizz::UiText>()->text = "Loading: 50%";
}

void BM_EngineFrame(benchmark::State& state) {
  fizz::Log::setEcho(false);
  fizz::Engine e;
  buildScene(e, static_cast<int>(state.range(0)));
  for (int i = 0; i < 30; ++i) e.step(1.0f / 60);  // warm: every buffer at its size
  std::uint64_t allocations = 0;
  std::int64_t frames = 0;
  for (auto _ : state) {
    allocations += fizz::bench::allocationsDuring([&] { e.step(1.0f / 60); });
    ++frames;
  }
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
}
BENCHMARK(BM_EngineFrame)->Name("Frame/Steady")->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
