// Helpers of the Processing station tests: the station loaded and started,
// and the steps of a play through the station that several tests share.
#pragma once

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "processing/CounterForCola.h"
#include "processing/CreateFlavor.h"
#include "support/station_fixture.h"

namespace fizz::test {

class ProcessingTest : public StationTest {
 protected:
  // Loads "Processing" and runs its first frame (start handlers).
  void openStation() { openScene("Processing"); }
  float cameraX() { return pos3("Main Camera").x; }

  // A play is a list of named steps, each pressing or dragging where the
  // hint points and then letting time pass; several steps end in the middle
  // of an animation (the leftover tests leave the station after each).
  struct PlayStep {
    std::string name;
    std::function<void()> run;
  };
  // Runs the steps in order, stopping at the first fatal failure.
  void play(const std::vector<PlayStep>& steps) {
    for (const PlayStep& step : steps) {
      SCOPED_TRACE("play step: " + step.name);
      step.run();
      if (HasFatalFailure()) return;
    }
  }
  // "Apple", "Orange", "Grapes" or "vanilla": presses the choice, waits for
  // it to land, and presses the mini-game button.
  std::vector<PlayStep> chooseSteps(const std::string& choice);
  // Both fruits of the fruit copy onto the juicer; then the handle turned
  // until it pours, and the pan back.
  std::vector<PlayStep> fruitSteps();
  // The five cola ingredients onto the bowl in the copy, and the pan back.
  std::vector<PlayStep> colaSteps();
  // Flavour container, water, sugar, mixer, heating and cooling, up to the
  // completion button being shown.
  std::vector<PlayStep> afterMiniGameSteps();
  // The whole station for a choice.
  std::vector<PlayStep> stationSteps(const std::string& choice) {
    std::vector<PlayStep> all = chooseSteps(choice);
    for (auto& step : choice == "vanilla" ? colaSteps() : fruitSteps()) all.push_back(step);
    for (auto& step : afterMiniGameSteps()) all.push_back(step);
    return all;
  }
  void chooseAndOpen(const std::string& choice) { play(chooseSteps(choice)); }
  void playFruitGame() { play(fruitSteps()); }
  void playColaGame() { play(colaSteps()); }
  void playAfterMiniGame() { play(afterMiniGameSteps()); }

  // Turns the handle clockwise around its hub, `steps` drag steps of
  // `degrees` each, starting from the hint's tap point; no release.
  void turnHandle(int steps, float degrees);
  // Presses where the hint taps, takes a first drag step `nudge` aside (it
  // points the hint at the target), drags to the hint's new tap point in
  // `steps` and releases.
  void dragByHint(float nudge, int steps) {
    press(hintTap());
    moveTo({hintTap().x + nudge, hintTap().y});
    dragTo(hintTap(), steps);
  }
  // Steps that only let time pass, or tap where the hint points (checking
  // what is under it) and then let time pass.
  PlayStep waitStep(std::string name, float s) {
    return {std::move(name), [this, s] { seconds(s); }};
  }
  PlayStep tapStep(std::string name, std::string target, float s) {
    return {std::move(name), [this, target, s] {
              tapHint(target);
              seconds(s);
            }};
  }
  // Drags what the hint points at (checking it is `target`) to where the
  // hint then points, in 25 steps, and lets time pass.
  PlayStep dragStep(std::string name, std::string target, float nudge, float s) {
    return {std::move(name), [this, target, nudge, s] {
              expectUnderHint(target);
              dragByHint(nudge, 25);
              seconds(s);
            }};
  }
  // The live mini-game copy's path ("miniGameforApple(Clone)").
  std::string copyPath();
};

inline std::string ProcessingTest::copyPath() {
  SceneObject* copy = CreateFlavor::dup.get();
  return copy ? copy->path() : std::string();
}

inline std::vector<ProcessingTest::PlayStep> ProcessingTest::chooseSteps(const std::string& choice) {
  const std::string card = "Flavor/Add Flavor/" + choice;
  return {
      {"choice landing",
       [this, card, choice] {
         if (choice == "Apple") {
           tapHint(card);
         } else {
           tap(pos(card));
         }
         seconds(0.5f);
       }},
      waitStep("choice landed", 0.6f),
      tapStep("mini-game opening", "Mini Game Button", 0.5f),
      waitStep("mini-game open", 0.6f),
  };
}

inline std::vector<ProcessingTest::PlayStep> ProcessingTest::fruitSteps() {
  std::vector<PlayStep> steps;
  for (const char* fruit : {"first", "second"}) {
    steps.push_back({std::string(fruit) + " fruit jumping", [this] {
                       const std::string copy = copyPath();
                       ASSERT_FALSE(copy.empty());
                       ASSERT_TRUE(hintShown());
                       SceneObject* picked = under(hintTap());
                       ASSERT_NE(picked, nullptr);
                       ASSERT_EQ(picked->parent()->path(), copy) << "the hint points at a fruit of the copy";
                       dragByHint(-0.1f, 20);
                       seconds(0.5f);
                     }});
    steps.push_back(waitStep(std::string(fruit) + " fruit in", 0.7f));
  }
  steps.push_back({"handle half turned", [this] {
                     frames(2);
                     expectUnderHint(copyPath() + "/Handle");
                     turnHandle(30, 6);
                     release();
                   }});
  steps.push_back({"pouring", [this] {
                     turnHandle(40, 6);
                     release();
                     seconds(2.0f);
                   }});
  steps.push_back(waitStep("panning back", 3.5f));  // 3 s pour, 2 s wait, 1 s pan
  steps.push_back(waitStep("mini-game done", 1.0f));
  return steps;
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

inline std::vector<ProcessingTest::PlayStep> ProcessingTest::colaSteps() {
  // The hint points at the first ingredient; the others are on the shelves.
  std::vector<PlayStep> steps;
  for (const char* name : {"Kola Nut", "Citrus", "Vanilla", "Cinnamon Bowl", "Oil Bottle"}) {
    steps.push_back({std::string(name) + " going in", [this, name] {
                       // A count carried over from a visit left half-way closes the game
                       // after fewer ingredients (the copy goes with the rest).
                       const std::string copy = copyPath();
                       if (copy.empty() && CounterForCola::count == 0) return;
                       ASSERT_FALSE(copy.empty());
                       const Vec2 at = pos(copy + "/Ingredients/" + name);
                       press(at);
                       moveTo({at.x - 0.1f, at.y});
                       dragTo(hintTap(), 20);  // the hint stands over the bowl while carrying
                       seconds(0.5f);
                     }});
    // The longest animation (the oil bottle) is 6.2 s.
    steps.push_back(waitStep(std::string(name) + " in", 6.1f));
  }
  steps.push_back(waitStep("panning back", 0.5f));
  steps.push_back(waitStep("mini-game done", 0.8f));
  return steps;
}

inline std::vector<ProcessingTest::PlayStep> ProcessingTest::afterMiniGameSteps() {
  return {
      dragStep("container pouring", "Flavor", -0.1f, 3.0f),  // sideways onto the mixing tank
      waitStep("container aside", 4.2f),  // lift, over the tank, 4 s emptying, aside
      tapStep("tank filling", "Water/Water Tank Wheel", 1.0f),
      waitStep("tank full", 1.25f),
      tapStep("tank draining", "Water/Water Pipe/Wheel", 1.0f),
      waitStep("tank empty", 1.25f),
      dragStep("sugar pouring", "Sugar", 0.1f, 2.0f),
      waitStep("sugar in", 2.2f),
      tapStep("stirring", "Mixer", 3.0f),
      waitStep("stirred", 2.8f),
      tapStep("fire on", "Control/Fire", 0),
      tapStep("heating", "Lever Mount/Handle", 2.0f),
      waitStep("heated", 2.1f),
      tapStep("cold on", "Control/Cold", 1.1f),  // the lever slides back to off
      tapStep("cooling", "Lever Mount/Handle", 3.0f),
      waitStep("cooled", 3.1f),
  };
}

}  // namespace fizz::test
