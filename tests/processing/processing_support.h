// Helpers of the Processing station tests: the station loaded and started,
// and the steps of a play through the station that several tests share.
#pragma once

#include <cmath>
#include <string>

#include "processing/CreateFlavor.h"
#include "support/station_fixture.h"

namespace fizz::test {

class ProcessingTest : public StationTest {
 protected:
  // Loads "Processing" and runs its first frame (start handlers).
  void openStation() { openScene("Processing"); }
  float cameraX() { return pos3("Main Camera").x; }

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
