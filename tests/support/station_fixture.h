// Fixture of a station's tests: the scene opened, the hint's last placement
// and what lies under it, taps where the hint points, drags along a path
// until something happens, and checks of colliders, positions and sounds.
// A station's tests derive from StationTest (Processing's own helpers add
// the steps of a play through that station).
#pragma once

#include <string>
#include <vector>

#include "engine/collider.h"
#include "engine/sprite.h"
#include "shell/Indicator.h"
#include "station/hint.h"
#include "support/game_fixture.h"

namespace fizz::test {

// Straight drag steps: step i (1..steps) is at from + (to - from) * i / steps.
struct DragPath {
  Vec2 from;
  Vec2 to;
  int steps = 20;
  Vec2 at(int i) const {
    const float t = static_cast<float>(i) / static_cast<float>(steps);
    return {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t};
  }
};

class StationTest : public GameTest {
 protected:
  // Loads a scene of the build's list and runs its first frame (start handlers).
  void openScene(const std::string& scene) {
    load(scene);
    frames(1);
  }

  // --- The hint ---------------------------------------------------------------
  // Where the hint taps: its bob target (the fingertip ends each 0.5 s pass there).
  Vec2 hintTap() const { return Indicator::last.bob; }
  bool hintShown() const { return Indicator::last.pointed; }
  void expectHint(Vec2 start, float angle, Vec2 bob, const char* why = "") {
    ASSERT_TRUE(Indicator::last.pointed) << why;
    EXPECT_NEAR(Indicator::last.start.x, start.x, 1e-4) << why;
    EXPECT_NEAR(Indicator::last.start.y, start.y, 1e-4) << why;
    EXPECT_NEAR(Indicator::last.angle, angle, 1e-4) << why;
    EXPECT_NEAR(Indicator::last.bob.x, bob.x, 1e-4) << why;
    EXPECT_NEAR(Indicator::last.bob.y, bob.y, 1e-4) << why;
  }
  void expectHint(const station::HintSpot& spot, const char* why = "") {
    expectHint(spot.start, spot.angle, spot.bob, why);
  }
  // The object a press at a world point would reach (nullptr: none).
  SceneObject* under(Vec2 world) { return e().hitTest(screenOf(world)); }
  // Both the hint's start and its tap point lie on `expected` (a path from a root).
  void expectUnderHint(const std::string& expected) {
    ASSERT_TRUE(hintShown()) << "no hint while looking for " << expected;
    for (Vec2 p : {Indicator::last.start, Indicator::last.bob}) {
      SceneObject* o = under(p);
      ASSERT_NE(o, nullptr) << "nothing under the hint at (" << p.x << ", " << p.y << "), expected " << expected;
      EXPECT_EQ(o->path(), expected) << "under the hint at (" << p.x << ", " << p.y << ")";
    }
  }
  // Presses and releases where the hint taps, after checking what is under it.
  void tapHint(const std::string& expected) {
    expectUnderHint(expected);
    tap(hintTap());
  }

  // --- Drags --------------------------------------------------------------------
  // Moves the held pointer along the path, one drag step a frame, until
  // `done` holds (checked before each step); true if it did. The pointer
  // stays down.
  template <class F>
  bool dragUntil(const DragPath& path, F done) {
    for (int i = 1; i <= path.steps && !done(); ++i) moveTo(path.at(i));
    return done();
  }
  // Presses at `at`, then dragUntil.
  template <class F>
  bool pressAndDragUntil(Vec2 at, const DragPath& path, F done) {
    press(at);
    return dragUntil(path, done);
  }
  // Presses at `from` and carries straight towards `to` until `done`.
  template <class F>
  bool carryUntil(Vec2 from, Vec2 to, int steps, F done) {
    return pressAndDragUntil(from, {from, to, steps}, done);
  }
  // All the steps of the path, without releasing.
  void dragWithoutRelease(Vec2 from, Vec2 to, int steps) {
    dragUntil(DragPath{from, to, steps}, [] { return false; });
  }

  // --- Objects --------------------------------------------------------------------
  Vec2 pos(const std::string& path) {
    const Vec3 p = need(path).transform().position();
    return {p.x, p.y};
  }
  Vec3 pos3(const std::string& path) { return need(path).transform().position(); }
  // The object's first collider is enabled on a live object.
  bool colliderOn(const std::string& path) {
    const Collider* c = need(path).get<Collider>();
    return c && c->isLive();
  }
  void expectCollider(const std::string& path, bool on, const char* why = "") {
    EXPECT_EQ(colliderOn(path), on) << path << (on ? " takes touches" : " is shut") << ": " << why;
  }
  Sprite& sprite(const std::string& path) { return *need(path).get<Sprite>(); }

  // --- Sounds ---------------------------------------------------------------------
  // Sound calls since the last call, as "clip action" strings.
  std::vector<std::string> soundLog() {
    std::vector<std::string> out;
    for (auto& s : sounds()) out.push_back(s.clip + " " + s.action);
    return out;
  }
  static bool has(const std::vector<std::string>& log, const std::string& entry) {
    for (auto& l : log)
      if (l == entry) return true;
    return false;
  }
};

}  // namespace fizz::test
