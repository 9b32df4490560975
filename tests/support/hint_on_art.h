// Whether the hint hand visibly touches what it means, judged from what is
// drawn (the frame's draw list and the pictures' own pixels), not from the
// colliders: at both ends of the bob the fingertip must lie on an opaque
// pixel of the target's art, drawn in front of everything else there but the
// hand itself and what the player holds, and at least three quarters of the
// hand's opaque pixels must lie inside the view.
//
// HintArtWatch plays along with a scene (a bot or a test driving it) and
// judges every placement of the hint once it has settled (the same placement
// for a few frames and the camera still), against a table that names, for
// each placement's start point, the objects it may touch.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "shell/Indicator.h"

namespace fizz::test {

// The share of the hand that must be on screen.
inline constexpr float kHandOnScreen = 0.75f;

struct HintArtEnd {
  Vec2 fingertip{};         // world point the fingertip rests on
  std::string topmost;      // path of the object drawn on top there ("" : nothing)
  bool onTarget = false;    // topmost lies in one of the targets' subtrees
  float handOnScreen = 0;   // share of the hand's opaque pixels inside the view
};

struct HintArtResult {
  HintArtEnd ends[2];  // [0] the start point, [1] the bob target
  bool ok() const;
  // One line: the placement and what is wrong at each end.
  std::string describe(const Indicator::Hint& h) const;
};

// Judges a placement against the frame drawn last. `targets` are object
// paths from a root; an object in the subtree of any of them counts.
// `{copy}` in a path stands for the live mini-game copy's name, if given.
HintArtResult checkHintOnArt(Engine& e, const Indicator::Hint& h, const std::vector<std::string>& targets);

// Whether pictures can be read here (a build with the SDL backend); without
// them the check cannot see the art and the tests say so and skip.
bool hintArtAvailable();

// A hint placement's key: its start point, to the centimetre ("(3.45, -0.98)").
std::string hintKey(Vec2 start);

class HintArtWatch {
 public:
  // targets: hint start key -> the object paths that placement may touch;
  // the key "*" stands for every placement not listed.
  explicit HintArtWatch(std::map<std::string, std::vector<std::string>> targets);
  ~HintArtWatch();
  HintArtWatch(const HintArtWatch&) = delete;
  HintArtWatch& operator=(const HintArtWatch&) = delete;

  // Adds the watcher to the scene loaded now (it ends with the scene).
  void attach(Engine& e);
  // Called by the watcher each frame.
  void observe(Engine& e);

  struct Seen {
    Indicator::Hint hint;
    bool judged = false;
    HintArtResult result;
  };
  // Every placement seen, by key, in the order first seen.
  const std::vector<std::pair<std::string, Seen>>& seen() const { return seen_; }
  // Failures: placements with no table entry, placements judged wrong,
  // placements that never settled, table entries never pointed, and
  // placements where a press at the fingertip within two frames of the hint
  // appearing would not reach one of its targets.
  std::vector<std::string> problems() const;

 private:
  std::map<std::string, std::vector<std::string>> targets_;
  std::vector<std::pair<std::string, Seen>> seen_;
  Indicator::Hint last_{};
  int steadyFrames_ = 0;
  // The press check of the placement shown last: frames since it appeared,
  // and whether a press at its fingertip has reached a target yet.
  int framesShown_ = 0;
  bool pressReached_ = true;
  std::string pressHit_;
  std::vector<std::string> pressProblems_;
  void checkPress(Engine& e);
  Vec3 lastCamera_{};
};

}  // namespace fizz::test
