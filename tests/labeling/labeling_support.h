// Helpers of the Labeling station tests: the station opened, the design
// board opened and its pieces dragged onto the sample bottle where the hint
// points, machine runs, and the parts of the rack the runs decorate.
#pragma once

#include <string>

#include "labeling/CounterLabellingMiniGame.h"
#include "labeling/LabelMachineMiniGame.h"
#include "labeling/LabelPiece.h"
#include "labeling/TurnOnMachine.h"
#include "processing/processing_support.h"

namespace fizz::test {

class LabelingTest : public ProcessingTest {
 protected:
  static constexpr Vec2 kSampleBottle{9.91f, -0.85f};
  // One run: 1 + 1.26 + 0.2 + 2 + 2 + 1 s of head, then the 1 s slide.
  static constexpr float kRun = 8.46f;

  void openStation() {
    load("Labeling");
    frames(1);
  }
  // Taps the design button where the hint points and waits for the pan.
  void openBoard() {
    tapHint("Lebal Machine");
    seconds(1.05f);
  }
  std::string board() {
    SceneObject* b = LabelMachineMiniGame::duplicate.get();
    return b ? b->path() : std::string();
  }
  // "Sticker 2" of the sticker row, "Label 1", "Fruit 4" ...
  std::string piece(const std::string& row, int n) { return board() + "/" + row + " Row/" + row + " " + std::to_string(n); }

  // Presses a piece and drags it towards the sample bottle until it touches
  // it; the pointer stays down. False when it never touched.
  bool dragOntoBottle(const std::string& path) {
    const Vec2 at = pos(path);
    press(at);
    for (int i = 1; i <= 20; ++i) {
      const float t = static_cast<float>(i) / 20;
      const Vec2 p{at.x + (kSampleBottle.x - at.x) * t, at.y + (kSampleBottle.y - at.y) * t};
      moveTo(p);
      SceneObject* o = find(path);
      const LabelPiece* piece = o ? o->get<LabelPiece>() : nullptr;
      if (!piece) return false;
      if (piece->stop) return true;
    }
    return false;
  }
  // Drags a piece onto the bottle, lets go and waits for its glide.
  void place(const std::string& row, int n) {
    ASSERT_TRUE(dragOntoBottle(piece(row, n))) << piece(row, n) << " touched the sample bottle";
    release();
    seconds(1.05f);
  }
  // A whole design: sticker s, label l, fruit mark f; then the pan back.
  void design(int s, int l, int f) {
    place("Sticker", s);
    place("Label", l);
    place("Fruit", f);
    seconds(1.1f);
  }

  TurnOnMachine& machine() { return *need("Switch/Off").get<TurnOnMachine>(); }
  // Presses the switch where the hint points and waits for the whole run.
  void run() {
    tapHint("Switch/Off");
    seconds(kRun + 0.1f);
  }

  // The decoration of design d of a kind ("Sticker", "Label", "Fruit") on bottle b (1-4) of set s (0-2).
  SceneObject& decoration(int set, int b, const std::string& kind, int d) {
    static const char* const sets[] = {"BottleSet1", "BottleSet1 (1)", "BottleSet1 (2)"};
    static const char* const bottles[] = {"Bottle", "Bottle (1)", "Bottle (2)", "Bottle (3)"};
    return need(std::string("Bottles/") + sets[set] + "/" + bottles[b - 1] + "/" + kind + " " + std::to_string(d));
  }
  // The live decorations of one bottle, as "Sticker 1 Label 3 " ...
  std::string shownOn(int set, int b) {
    std::string out;
    for (const char* kind : {"Sticker", "Label", "Fruit"})
      for (int d = 1; d <= 4; ++d)
        if (decoration(set, b, kind, d).activeInHierarchy()) out += std::string(kind) + " " + std::to_string(d) + " ";
    return out;
  }
};

}  // namespace fizz::test
