// Pointer and key input as the backend reports it, applied at the input step
// of the next frame. One pointer only (multi-touch off); screen pixels with
// the origin bottom left, y up.
//
// Press, drag and release, frame by frame (the same table is the test):
//
//   frame | pointer this frame          | handlers called
//   ------+-----------------------------+------------------------------------
//   N     | goes down over A            | A.press
//   N+1   | held (moved or not)         | A.drag
//   ...   | held, A's collider switched | A.drag (a switched-off collider
//         | off                         |   keeps its drag and release)
//   N+k   | goes up (anywhere)          | A.release
//   any   | A destroyed while held      | nothing more for A
//   N     | down and up in one frame    | A.press, A.release (no drag)
//   N     | goes down over nothing      | nothing, until the next press
//
// A press over a UI element that catches touches goes to the UI and not to
// the world; a UI button clicks when released over the element it pressed.
//
// Digit keys (0 to 9, the keypad's too) typed since the last frame are the
// frame's typed digits, in the order typed; nothing routes them: a script
// that takes typed numbers reads them (the parent gate).
#pragma once

#include <vector>

#include "engine/math.h"

namespace fizz {

struct PointerEvent {
  enum class Kind { Down, Move, Up } kind;
  Vec2 screen;
};

class Input {
 public:
  // Backend side: queue events for the next frame.
  void pointerDown(Vec2 screen) { queue_.push_back({PointerEvent::Kind::Down, screen}); }
  void pointerMove(Vec2 screen) { queue_.push_back({PointerEvent::Kind::Move, screen}); }
  void pointerUp(Vec2 screen) { queue_.push_back({PointerEvent::Kind::Up, screen}); }
  void backKey() { backQueued_ = true; }
  // A digit key, 0 to 9 (others are ignored).
  void digitKey(int digit) {
    if (digit >= 0 && digit <= 9) digitsQueued_.push_back(digit);
  }

  // Game side.
  Vec2 pointerPosition() const { return position_; }
  bool pointerHeld() const { return held_; }
  // True in the frame in which the back key went down.
  bool backKeyDown() const { return backDown_; }
  // The digits typed for this frame, oldest first.
  const std::vector<int>& typedDigits() const { return digits_; }
  bool multiTouch() const { return multiTouch_; }
  void setMultiTouch(bool on) { multiTouch_ = on; }

  // Engine side.
  // Moves the queued events into `out` (kept capacity: no allocation).
  void drainInto(std::vector<PointerEvent>& out) {
    out.insert(out.end(), queue_.begin(), queue_.end());
    queue_.clear();
  }
  void beginFrame() {
    backDown_ = backQueued_;
    backQueued_ = false;
    digits_.swap(digitsQueued_);  // both keep their capacity
    digitsQueued_.clear();
  }
  // The back key of this frame was taken before the game saw it (an overlay panel).
  void takeBackKey() { backDown_ = false; }
  void setPosition(Vec2 p) { position_ = p; }
  void setHeld(bool h) { held_ = h; }
  // What is waiting for the next frame (a recorder writes it down).
  const std::vector<PointerEvent>& queued() const { return queue_; }
  bool backQueued() const { return backQueued_; }
  const std::vector<int>& queuedDigits() const { return digitsQueued_; }

 private:
  std::vector<PointerEvent> queue_;
  Vec2 position_{};
  bool held_ = false;
  bool backQueued_ = false;
  bool backDown_ = false;
  std::vector<int> digitsQueued_, digits_;
  bool multiTouch_ = true;
};

}  // namespace fizz
