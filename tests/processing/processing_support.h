// Helpers of the Processing station tests: the station loaded and started,
// the hint's last placement, presses where the hint points (checking what
// is under it), and the steps of a play through the station that several
// tests share.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "platform/collider.h"
#include "platform/sprite.h"
#include "processing/CreateFlavor.h"
#include "shell/Indicator.h"
#include "support/game_fixture.h"

namespace fizz::test {

class ProcessingTest : public GameTest {
 protected:
  // Loads "Processing" and runs its first frame (start handlers).
  void openStation() {
    load("Processing");
    frames(1);
  }

  // Where the hint taps: its bob target (the pointer ends each 0.5 s pass there).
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

  // The object a press at a world point would reach (nullptr: none).
  SceneObject* under(Vec2 world) { return e().hitTest(screenOf(world)); }
  // Presses and releases where the hint taps, after checking that both the
  // hint's start and its tap point lie on `expected` (a path from a root).
  void tapHint(const std::string& expected) {
    expectUnderHint(expected);
    tap(hintTap());
  }
  void expectUnderHint(const std::string& expected) {
    ASSERT_TRUE(hintShown()) << "no hint while looking for " << expected;
    for (Vec2 p : {Indicator::last.start, Indicator::last.bob}) {
      SceneObject* o = under(p);
      ASSERT_NE(o, nullptr) << "nothing under the hint at (" << p.x << ", " << p.y << "), expected " << expected;
      EXPECT_EQ(o->path(), expected) << "under the hint at (" << p.x << ", " << p.y << ")";
    }
  }

  Vec2 pos(const std::string& path) {
    const Vec3 p = need(path).transform().position();
    return {p.x, p.y};
  }
  Vec3 pos3(const std::string& path) { return need(path).transform().position(); }
  bool colliderOn(const std::string& path) {
    const Collider* c = need(path).get<Collider>();
    return c && c->isLive();
  }
  Sprite& sprite(const std::string& path) { return *need(path).get<Sprite>(); }
  float cameraX() { return pos3("Main Camera").x; }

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

  // Drags from where the pointer is pressed to `to` in `steps` drag steps,
  // without releasing.
  void dragWithoutRelease(Vec2 from, Vec2 to, int steps) {
    for (int i = 1; i <= steps; ++i) {
      const float t = static_cast<float>(i) / static_cast<float>(steps);
      moveTo({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
    }
  }

  // Steps of a play, each pressing or dragging where the hint points.
  // "Apple", "Orange", "Grapes" or "vanilla": presses the choice, waits for
  // it to land, and presses the mini-game button.
  void chooseAndOpen(const std::string& choice);
  // Drags both fruits of the fruit copy onto the juicer and waits for the
  // jumps; then turns the handle until it pours and waits for the pan back.
  void playFruitGame();
  // Turns the handle clockwise around its hub, `steps` drag steps of
  // `degrees` each, starting from the hint's tap point; no release.
  void turnHandle(int steps, float degrees);
  // Drags the five cola ingredients onto the bowl in the copy and waits.
  void playColaGame();
  // Flavour container, water, sugar, mixer, heating and cooling, up to the
  // completion button being shown.
  void playAfterMiniGame();
  // The live mini-game copy's path ("miniGameforApple(Clone)").
  std::string copyPath();
};

inline std::string ProcessingTest::copyPath() {
  SceneObject* copy = CreateFlavor::dup.get();
  return copy ? copy->path() : std::string();
}

inline void ProcessingTest::chooseAndOpen(const std::string& choice) {
  const std::string card = "Flavor/Add Flavor/" + choice;
  if (choice == "Apple") {
    tapHint(card);
  } else {
    tap(pos(card));
  }
  seconds(1.1f);
  tapHint("Mini Game Button");
  seconds(1.1f);
}

inline void ProcessingTest::playFruitGame() {
  const std::string copy = copyPath();
  ASSERT_FALSE(copy.empty());
  for (int fruit = 0; fruit < 2; ++fruit) {
    ASSERT_TRUE(hintShown());
    const Vec2 at = hintTap();
    SceneObject* picked = under(at);
    ASSERT_NE(picked, nullptr);
    ASSERT_EQ(picked->parent()->path(), copy) << "the hint points at a fruit of the copy";
    press(at);
    moveTo({at.x - 0.1f, at.y});  // the first drag step points the hint at the juicer
    const Vec2 target = hintTap();
    dragTo(target, 20);
    seconds(1.2f);  // the jump
  }
  frames(2);
  expectUnderHint(copy + "/Handle");
  turnHandle(70, 6);
  release();
  seconds(6.5f);  // 3 s pour, 2 s wait, 1 s pan
}

inline void ProcessingTest::turnHandle(int steps, float degrees) {
  const std::string handle = copyPath() + "/Handle";
  const Vec2 hub = pos(handle);
  const Vec2 start = hintTap();
  press(start);
  const float r = std::hypot(start.x - hub.x, start.y - hub.y);
  float a = std::atan2(start.y - hub.y, start.x - hub.x);
  for (int i = 0; i < steps; ++i) {
    a -= degrees * kDegToRad;  // clockwise
    moveTo({hub.x + r * std::cos(a), hub.y + r * std::sin(a)});
  }
}

inline void ProcessingTest::playColaGame() {
  const std::string copy = copyPath();
  ASSERT_FALSE(copy.empty());
  // The hint points at the first ingredient; the others are on the shelves.
  const char* order[] = {"Kola Nut", "Citrus", "Vanilla", "Cinnamon Bowl", "Oil Bottle"};
  for (const char* name : order) {
    const std::string item = copy + "/Ingredients/" + name;
    const Vec2 at = pos(item);
    press(at);
    moveTo({at.x - 0.1f, at.y});
    const Vec2 target = hintTap();  // the hint stands over the bowl while carrying
    dragTo(target, 20);
    seconds(6.6f);  // the longest animation (the oil bottle) is 6.2 s
  }
  seconds(1.3f);  // the pan back
}

inline void ProcessingTest::playAfterMiniGame() {
  // The flavour container, dragged sideways onto the mixing tank.
  expectUnderHint("Flavor");
  press(hintTap());
  moveTo({hintTap().x - 0.1f, hintTap().y});
  dragTo(hintTap(), 25);
  seconds(7.2f);  // lift, move over the tank, 4 s emptying, move aside
  tapHint("Water/Water Tank Wheel");
  frames(135);
  tapHint("Water/Water Pipe/Wheel");
  frames(135);
  // The sugar spoon.
  expectUnderHint("Sugar");
  press(hintTap());
  moveTo({hintTap().x + 0.1f, hintTap().y});
  dragTo(hintTap(), 25);
  seconds(4.2f);
  tapHint("Mixer");
  seconds(5.8f);
  tapHint("Control/Fire");
  tapHint("Lever Mount/Handle");
  seconds(4.1f);
  tapHint("Control/Cold");
  seconds(1.1f);  // the lever slides back to off
  tapHint("Lever Mount/Handle");
  seconds(6.1f);
}

}  // namespace fizz::test
