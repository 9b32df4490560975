// Toy scenes for the driver, replay and bot tests: a data folder of their
// own (project list, scene files, bot scripts) and a toy script that plays
// the part of a station step: something to tap, drag onto a target or turn
// clockwise, which points the hint at what comes next, as the game does.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "automation/driver.h"
#include "game.h"
#include "engine/camera.h"
#include "engine/collider.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/script.h"
#include "shell/Indicator.h"
#include "support/temp_dir.h"

namespace fizz::test {

class DriverToy : public Script {
  FIZZ_SCRIPT(DriverToy)
 public:
  // "tap", "drag", "turn", "load" (loads `scene` when pressed), "opener"
  // (points its hint at start), "roll" (moves by a random step every frame).
  std::string kind = "tap";
  std::string scene;
  Handle<SceneObject> next;  // its collider is switched on when this toy is done
  bool hint = false;         // point this hint when done (an opener: at start)
  Vec2 hintStart{}, hintBob{};
  float hintAngle = 0;
  Vec2 dragHintStart{}, dragHintBob{};  // pointed on every drag step
  float dragHintAngle = 130;
  int count = 0;

  inline static int finished = 0;
  inline static int draws = 0;
  inline static bool flag = false;
  inline static Handle<SceneObject> remembered;

  static void describe(ClassBuilder<DriverToy>& c) {
    c.field("kind", &DriverToy::kind);
    c.field("scene", &DriverToy::scene);
    c.field("next", &DriverToy::next);
    c.field("hint", &DriverToy::hint);
    c.field("hintStart", &DriverToy::hintStart);
    c.field("hintBob", &DriverToy::hintBob);
    c.field("hintAngle", &DriverToy::hintAngle);
    c.field("dragHintStart", &DriverToy::dragHintStart);
    c.field("dragHintBob", &DriverToy::dragHintBob);
    c.field("dragHintAngle", &DriverToy::dragHintAngle);
    c.field("count", &DriverToy::count);
    c.state("finished", &DriverToy::finished);
    c.state("draws", &DriverToy::draws);
    c.state("flag", &DriverToy::flag);
    c.state("remembered", &DriverToy::remembered);
    c.method("bump", &DriverToy::bump);
    c.method("add", &DriverToy::add);
    c.method("say", &DriverToy::say);
    c.method("roll", &DriverToy::roll);
  }
  void bump() { ++count; }
  void add(int n) { count += n; }
  void say(const std::string& s) { Log::debug("toy says " + s); }
  void roll() { draws = engine().random().range(0, 1000000); }

  void start() override {
    home_ = object().transform().position();
    angle_ = object().transform().eulerAngles().z;
    if (kind == "opener" && hint) Indicator::pointTheHint(hintStart, hintAngle, hintBob);
  }
  void frame() override {
    if (kind == "roll") {
      Vec3 p = object().transform().localPosition();
      p.x += engine().random().range(-1.0f, 1.0f) * 0.01f;
      object().transform().setLocalPosition(p);
    }
  }
  void press() override {
    ++count;
    pressHint_ = Indicator::last;
    if (kind == "tap") done();
    if (kind == "load") engine().loadScene(scene);
    if (kind == "turn") base_ = pointerAngle() - angle_;
  }
  void drag() override {
    if (stopped_) return;
    if (kind == "drag") {
      const Vec2 s = engine().input().pointerPosition();
      const Vec3 w = engine().mainCamera()->screenToWorld({s.x, s.y, 10});
      object().transform().setPosition(w);
      Indicator::pointTheHint(dragHintStart, dragHintAngle, dragHintBob);
    } else if (kind == "turn") {
      const float z = pointerAngle() - base_;
      object().transform().setEulerAngles({0, 0, z});
      const float now = object().transform().eulerAngles().z;
      float d = std::fmod(angle_ - now + 540.0f, 360.0f) - 180.0f;
      if (d >= 0.2f) ++turns_;
      angle_ = now;
      if (turns_ >= 60) {
        stopped_ = true;
        done();
      }
    }
  }
  void release() override {
    if (kind == "drag" && !stopped_) {
      object().transform().setPosition(home_);
      Indicator::pointTheHint(pressHint_.start, pressHint_.angle, pressHint_.bob);
    }
  }
  void touch(Collider&) override {
    if (kind != "drag" || stopped_) return;
    stopped_ = true;
    if (auto* c = object().get<Collider>()) c->setEnabled(false);
    done();
  }

 private:
  void done() {
    ++finished;
    if (SceneObject* n = next.get())
      if (auto* c = n->get<Collider>()) c->setEnabled(true);
    if (hint)
      Indicator::pointTheHint(hintStart, hintAngle, hintBob);
    else
      Indicator::hideTheHint();
  }
  float pointerAngle() const {
    const Vec2 s = engine().input().pointerPosition();
    const Vec3 c = engine().mainCamera()->worldToScreen(object().transform().position());
    return std::atan2(s.y - c.y, s.x - c.x) * kRadToDeg;
  }
  Vec3 home_{};
  float angle_ = 0, base_ = 0;
  int turns_ = 0;
  bool stopped_ = false;
  Indicator::Hint pressHint_;
};

inline void registerToys() {
  static const bool done = [] {
    registerGameScripts();
    ScriptRegistry::instance().add<DriverToy>();
    return true;
  }();
  (void)done;
}

// The toy data folder. "Main Menu" is the room the driver tests use; "Toy
// Room" holds a whole station for the bot (tap, drag, turn, then a button
// with no hint that its script taps); "Toy End" is where it leads.
inline const char* kToyProject = R"({
  "scenes": [
    {"name": "Main Menu", "file": "scenes/room.json"},
    {"name": "Other", "file": "scenes/other.json"},
    {"name": "Broken", "file": "scenes/broken.json"},
    {"name": "Toy Room", "file": "scenes/station.json"},
    {"name": "Toy End", "file": "scenes/other.json"}
  ],
  "sortingLayers": ["Default", "Front"]
})";

inline const char* kToyRoom = R"({"objects": [
  {"name": "Main Camera", "position": [0, 0, -10], "components": [{"type": "Camera", "size": 3}]},
  {"name": "Box", "position": [1, 1], "components": [
    {"type": "Sprite", "mode": "sized", "size": [1, 1], "order": 2},
    {"type": "BoxCollider", "size": [1, 1]},
    {"script": "DriverToy", "fields": {"kind": "tap", "next": "Wheel"}}],
   "children": [{"name": "Hidden", "active": false}]},
  {"name": "Wheel", "position": [-2, 1], "components": [
    {"type": "CircleCollider", "radius": 0.5, "enabled": false},
    {"type": "AnimationPlayer", "enabled": false, "clip": {"loop": true, "tracks": [
      {"property": "rotation.z", "keys": [[0, 0], [1, -360]]}]}},
    {"script": "DriverToy", "fields": {"kind": "load", "scene": "Other"}}]},
  {"name": "Doomed", "position": [-2, -2], "components": [
    {"type": "BoxCollider", "size": [1, 1]},
    {"script": "DriverToy", "fields": {"kind": "load", "scene": "Other"}}]},
  {"name": "Beeper", "components": [{"type": "SoundSource", "clip": "click", "playOnAwake": true}]},
  {"name": "Back Key", "components": [{"script": "BackButtonScript", "fields": {"goToSceneName": "Other"}}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Label", "components": [
      {"type": "UiRect", "anchor": [0, 0], "pivot": [0, 0], "size": [200, 100]},
      {"type": "UiText", "text": "hello"},
      {"type": "UiImage", "fill": 0.25, "fillDirection": "horizontal"},
      {"type": "UiButton", "target": "Box", "method": "bump"}]}]},
  {"name": "Hint", "position": [5, 5], "components": [{"script": "Indicator"}]}
]})";

inline const char* kToyOther = R"({"objects": [
  {"name": "Main Camera", "position": [0, 0, -10], "components": [{"type": "Camera", "size": 3}]},
  {"name": "Lonely", "components": [{"script": "DriverToy", "fields": {"kind": "roll"}}]}
]})";

// Opener points at the button; the button at the crate; dragging the crate
// points at the target; the drop points at the handle; turning the handle
// hides the hint and switches on "Done", which only the script taps.
inline const char* kToyStation = R"({"objects": [
  {"name": "Main Camera", "position": [0, 0, -10], "components": [{"type": "Camera", "size": 3}]},
  {"name": "Opener", "components": [{"script": "DriverToy", "fields": {"kind": "opener", "hint": true,
    "hintStart": [-3, 1], "hintAngle": 180, "hintBob": [-3, 0.6]}}]},
  {"name": "Button", "position": [-3, 0], "components": [
    {"type": "BoxCollider", "size": [0.8, 0.8]},
    {"script": "DriverToy", "fields": {"kind": "tap", "next": "Crate", "hint": true,
      "hintStart": [0, 1.2], "hintAngle": 180, "hintBob": [0, 0.8]}}]},
  {"name": "Crate", "position": [0, 0], "components": [
    {"type": "BoxCollider", "size": [0.8, 0.8], "enabled": false}, {"type": "Body", "gravityScale": 0},
    {"script": "DriverToy", "fields": {"kind": "drag", "next": "Handle", "hint": true,
      "hintStart": [2, -1.6], "hintAngle": 180, "hintBob": [2, -1.9],
      "dragHintStart": [3.3, 0.4], "dragHintAngle": 135, "dragHintBob": [3, 0.1]}}]},
  {"name": "Target", "position": [3, 0], "components": [{"type": "BoxCollider", "size": [0.6, 0.6], "trigger": true}]},
  {"name": "Handle", "position": [2, -2.2], "components": [
    {"type": "BoxCollider", "size": [1.2, 0.3], "enabled": false},
    {"script": "DriverToy", "fields": {"kind": "turn", "next": "Done"}}]},
  {"name": "Done", "position": [-4, -2], "components": [
    {"type": "CircleCollider", "radius": 0.4, "enabled": false},
    {"script": "DriverToy", "fields": {"kind": "load", "scene": "Toy End"}}]},
  {"name": "Hint", "position": [5, 5], "components": [{"script": "Indicator"}]}
]})";

inline const char* kToyStationScript = R"({"steps": [
  {"when": "no hint", "tap": "Done", "note": "the button that comes with no hint"}
]})";

// A fresh process on the toy data folder.
class ToyWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    registerToys();
    ScriptRegistry::instance().resetAllState();
    Log::setEcho(false);
    Log::take();
    dir_.write("scenes/project.json", kToyProject);
    dir_.write("scenes/room.json", kToyRoom);
    dir_.write("scenes/other.json", kToyOther);
    dir_.write("scenes/broken.json", "{\"objects\": [{\"name\": 3}]}");
    dir_.write("scenes/station.json", kToyStation);
    dir_.write("scenes/autoplay/Toy Room.json", kToyStationScript);
    engine_ = makeEngine();
  }
  void TearDown() override {
    engine_.reset();
    ScriptRegistry::instance().resetAllState();
    Log::take();
    Log::setEcho(true);
  }
  std::unique_ptr<Engine> makeEngine() {
    EngineConfig cfg;
    cfg.dataDirs = {dir_.str(), std::string(FIZZ_BINARY_DIR) + "/generated"};
    auto e = std::make_unique<Engine>(cfg);
    EXPECT_TRUE(e->loadProject());
    return e;
  }
  // A new process in this test: class-level state back to its start and a new engine.
  void newProcess() {
    engine_.reset();
    ScriptRegistry::instance().resetAllState();
    engine_ = makeEngine();
  }
  Engine& e() { return *engine_; }
  const TempDir& dir() const { return dir_; }

 private:
  TempDir dir_;
  std::unique_ptr<Engine> engine_;
};

}  // namespace fizz::test
