/*
 * Gives each test its own engine and turns world points into pointer events. The pointer helpers
 * share pointer_: press and moveTo record the finger's place, release lifts it there, and dragTo
 * starts from it, so a press must come before a drag. Each pointer event is followed by one step
 * of the engine.
 */
#include "support/game_fixture.h"

#include <stdexcept>

#include "engine/script.h"

namespace fizz::test {

void GameTest::SetUp() {
  registerGameScripts();
  ScriptRegistry::instance().resetAllState();
  Log::take();
  EngineConfig cfg;
  cfg.dataDirs = {FIZZ_SOURCE_DIR, std::string(FIZZ_BINARY_DIR) + "/generated"};
  engine_ = std::make_unique<Engine>(cfg);
  ASSERT_TRUE(engine_->loadProject());
}

void GameTest::TearDown() {
  // The engine goes first, so whatever its end leaves in the scripts' class state is still reset
  // below.
  engine_.reset();
  ScriptRegistry::instance().resetAllState();
}

void GameTest::load(const std::string& scene) { ASSERT_TRUE(e().loadSceneNow(scene)) << scene; }

void GameTest::frames(int n, float dt) {
  for (int i = 0; i < n; ++i) e().step(dt);
}

// Adding 0.5 rounds to the nearest frame: a quotient of 29.9999 still gives 30 frames, not 29.
void GameTest::seconds(float s, float dt) { frames(static_cast<int>(s / dt + 0.5f), dt); }

Vec2 GameTest::screenOf(Vec2 world) {
  Camera* cam = e().mainCamera();
  if (!cam) return world;
  const Vec3 s = cam->worldToScreen({world.x, world.y, 0});
  return {s.x, s.y};
}

void GameTest::press(Vec2 world) {
  pointer_ = world;
  e().input().pointerDown(screenOf(world));
  e().step(1.0f / 60.0f);
}

void GameTest::moveTo(Vec2 world) {
  pointer_ = world;
  e().input().pointerMove(screenOf(world));
  e().step(1.0f / 60.0f);
}

void GameTest::release() {
  e().input().pointerUp(screenOf(pointer_));
  e().step(1.0f / 60.0f);
}

void GameTest::tap(Vec2 world) {
  press(world);
  release();
}

void GameTest::dragTo(Vec2 to, int steps) {
  // A copy, because each moveTo below overwrites pointer_.
  const Vec2 from = pointer_;
  // Starts at 1, since the pointer already stands at `from`; the last step has t = 1 and lands on
  // `to`.
  for (int i = 1; i <= steps; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(steps);
    moveTo({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
  }
  release();
}

SceneObject& GameTest::need(const std::string& path) {
  SceneObject* o = find(path);
  // GoogleTest reports the exception as the test's failure.
  if (!o) throw std::runtime_error("no object at \"" + path + "\"");
  return *o;
}

std::vector<SoundEvent> GameTest::sounds() {
  NullAudio* a = e().nullAudio();
  return a ? a->takeEvents() : std::vector<SoundEvent>{};
}

std::vector<std::string> GameTest::logLines() {
  std::vector<std::string> out;
  for (auto& l : Log::take()) out.push_back(l.text);
  return out;
}

}  // namespace fizz::test
