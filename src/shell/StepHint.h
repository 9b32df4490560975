// StepHint: the hint for a step the station's own scripts point none at,
// written in the scene. It points the hand at the first of its `targets`
// that takes a touch now (alive, shown, a collider on, standing still, its
// fingertip inside the view, and every condition below holding), and only
// while no other hint is pointed (or the one pointed is listed in `over`).
// It hides its own hint as soon as the step is no longer ready, so the hand
// never shows before its target can be pressed.
//
// While a target is held, the hint moves to where it is to be carried: the
// first of `carryTo` that takes a touch, at the matching `carrySpots` point.
// `cue`, an arrow of the scene, is shown beside the fingertip while it
// rests on a thing to drag, turned towards the drop target.
//
// Conditions: `dropTarget` must take a touch too; a target's y must be at
// most `maxY`; with `waitFor` set, one of those objects must stand still
// within `within` of x `waitX` with its child `waitHidden` hidden (a bottle
// without its cap under the dispenser). After a press on a target the hint
// rests `rest` seconds, so one tap is not asked for twice.
#pragma once

#include <string>
#include <vector>

#include "engine/handle.h"
#include "engine/math.h"
#include "engine/script.h"
#include "shell/Indicator.h"

namespace fizz {

class StepHint : public Script {
  FIZZ_SCRIPT(StepHint)
 public:
  std::vector<std::string> targets;  // object paths, in the order they are asked for
  std::vector<Vec3> tips;            // per target: the fingertip from its position ((0, 0) when missing)
  float angle = 0;
  Vec3 bob{0, 0.07f, 0};             // the bob, from the fingertip
  std::string dropTarget;
  std::vector<std::string> carryTo;
  std::vector<Vec3> carrySpots;      // fingertips (world) while carrying, one per `carryTo`
  float carryAngle = 0;
  Vec3 carryBob{0, 0.07f, 0};
  std::vector<Vec3> over;            // start points of hints this one may replace
  float maxY = 1e9f;
  std::vector<std::string> waitFor;
  float waitX = 0;
  float within = 0.02f;
  std::string waitHidden;
  Handle<SceneObject> cue;
  float rest = 0.6f;

  static void describe(ClassBuilder<StepHint>& c);
  void start() override;
  void lateFrame() override;

 private:
  bool free() const;
  bool ours() const;
  // Where a watched object stood last frame; still when it stands there again.
  struct Seen {
    Vec3 at{};
    bool known = false;
    bool still(const SceneObject& o);
  };
  bool waitHolds();
  void show(Vec2 start, float turn, Vec2 bobTo, const SceneObject* dragFrom);
  void drop();

  Indicator::Hint mine_{};
  // Kept from the start, so a frame allocates nothing.
  std::vector<Seen> targetSeen_, waitSeen_;
  Seen dropSeen_;
  std::vector<std::string> waitChildren_;
  double restUntil_ = -1;
  bool holding_ = false;
};

}  // namespace fizz
