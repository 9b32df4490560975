// Helpers of the bottleFilling tests: the kept rack that a real game brings
// from "Labeling" (the rack prefab, kept across loads and recorded as the
// Labeling completion does, then hidden by the level selection), the station
// opened on it, filling cycles pressed where the hint points, and caps
// dropped when a bottle of "BottleSet1" stands still under the dispenser.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "filling/FillingMachine.h"
#include "filling/FindBottles.h"
#include "engine/animation.h"
#include "engine/collider.h"
#include "engine/particles.h"
#include "engine/sprite.h"
#include "shell/Indicator.h"
#include "shell/states.h"
#include "support/rack_fixture.h"

namespace fizz::test {

inline const char* const kSets[] = {"BottleSet1", "BottleSet1 (1)", "BottleSet1 (2)"};
inline const char* const kBottles[] = {"Bottle", "Bottle (1)", "Bottle (2)", "Bottle (3)"};
inline const char* const kPrefixes[] = {"AppleFlavor", "GrapesFlavor", "OrangeFlavor", "ColaFlavor"};
inline constexpr Vec2 kDispenser{9.63f, 0.3f};

class FillingTest : public RackTest {
 protected:
  // The rack of a completed "Labeling" run, kept and hidden as on the way here.
  void keepRack() {
    ASSERT_NO_FATAL_FAILURE(keepRackPrefab());
    SceneObject& rack = need("Bottles");
    states::bottlefilling1 = true;
    load("LevelSelection");
    frames(1);
    ASSERT_FALSE(rack.activeSelf()) << "the level selection hides the kept rack";
  }
  // Opens "bottleFilling" and runs its first frame (start handlers).
  void openStation() { openScene("bottleFilling"); }
  void openWithRack() {
    keepRack();
    openStation();
  }

  void expectHeadHint(const char* why) {
    expectHint(FillingMachine::kHint, why);
    expectUnderHint("Filler Head");
  }

  // One filling cycle pressed where the hint taps; waits for its end
  // (1 s down, 3 s pouring, 1 s up, 1 s moving on).
  void cycle() {
    tapHint("Filler Head");
    seconds(6.1f);
  }
  // Three cycles, then the 1 s wait and the 1 s pan to the capping area.
  void fillAll() {
    for (int c = 0; c < 3; ++c) cycle();
    seconds(2.1f);
  }

  FillingMachine& machine() { return *need("Filler Head").get<FillingMachine>(); }
  SceneObject& rack() { return need("Bottles"); }
  SceneObject& set(int s) { return *rack().findChild(kSets[s]); }
  SceneObject& bottle(int s, int b) { return *set(s).findChild(kBottles[b]); }
  // A liquid sprite by flavour (0 apple, 1 grapes, 2 orange, 3 cola) and batch number 1..12.
  Sprite& liquid(int flavour, int batch) {
    SceneObject& b = bottle((batch - 1) / 4, (batch - 1) % 4);
    return *b.findChild(kPrefixes[flavour] + std::to_string(batch))->get<Sprite>();
  }
  SceneObject& box(int s) { return *set(s).child(set(s).childCount() - 1); }  // the packing box, last
  SceneObject& cap(int s, int b) { return *bottle(s, b).child(FindBottles::kCap); }
  Color streamColour(int k) {
    return need("Filler Head/Stream " + std::to_string(k)).get<ParticleEffect>()->startColor;
  }
  int liveCopies() {
    int n = 0;
    for (const auto& r : e().roots())
      if (r->name() == "Cap(Clone)" && !r->pendingDestroy()) ++n;
    return n;
  }

  // Waits (at most one loop of the capping clip) until bottle `b` of
  // "BottleSet1" stands still under the dispenser's mouth.
  bool waitUnderDispenser(int b) {
    float last = 1e9f;
    for (int f = 0; f < 60 * 12; ++f) {
      const float x = bottle(0, b).transform().position().x;
      if (std::fabs(x - kDispenser.x) < 0.02f && std::fabs(x - last) < 1e-5f) return true;
      last = x;
      frames(1);
    }
    return false;
  }
  // Drops a cap onto bottle `b` and waits for it to land.
  void capBottle(int b) {
    ASSERT_TRUE(waitUnderDispenser(b)) << kBottles[b] << " never stood under the dispenser";
    tap(kDispenser);
    seconds(0.8f);
  }

  static int count(const std::vector<std::string>& log, const std::string& entry) {
    int n = 0;
    for (auto& l : log) n += l == entry;
    return n;
  }
};

}  // namespace fizz::test
