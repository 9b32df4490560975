// Fixture of the game tests: a fresh process (class-level state reset), an
// engine on the game's data folders with every script registered, the
// project loaded, helpers to step time and to press, drag and release at
// world points through the real input path.
#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "game.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/sound.h"

namespace fizz::test {

class GameTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  Engine& e() { return *engine_; }
  // Loads a scene of the build's list now (start handlers run on the next step).
  void load(const std::string& scene);
  // Runs frames of 1/60 s (or the given frame time).
  void frames(int n, float dt = 1.0f / 60.0f);
  void seconds(float s, float dt = 1.0f / 60.0f);
  // Pointer at a world point through the main camera; each runs one frame.
  void press(Vec2 world);
  void moveTo(Vec2 world);  // the pointer stays down; one frame (one drag step)
  void release();
  void tap(Vec2 world);      // press, frame, release, frame
  // Drags from the pressed point to `to` in `steps` frames, then releases.
  void dragTo(Vec2 to, int steps = 10);
  Vec2 screenOf(Vec2 world);
  SceneObject* find(const std::string& path) { return e().findPath(path); }
  SceneObject& need(const std::string& path);
  std::vector<SoundEvent> sounds();
  std::vector<std::string> logLines();

 private:
  std::unique_ptr<Engine> engine_;
  Vec2 pointer_{};
};

}  // namespace fizz::test
