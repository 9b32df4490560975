// Draggable: the base of a script whose object the player carries. It keeps
// where the object stood at start (`objectInitialPosition`, a wired field of
// the concrete class), raises its sprites at the press, follows the pointer
// on each drag step unless blocked, and at the release restores the sprites
// and goes back to the start unless blocked. The concrete script says how
// (DragRules), what blocks it, and adds its own steps through the hooks;
// its touch handler does the rest. Each concrete class lists the field with
// describeDrag(c) in its describe().
#pragma once

#include <optional>

#include "engine/script.h"
#include "station/hint.h"

namespace fizz::station {

struct DragRules {
  bool raise = true;                  // sprites +10 at the press, -10 at an unblocked release
  bool backOnRelease = true;          // an unblocked release puts it back at objectInitialPosition
  bool grabOffset = false;            // keeps the offset between pointer and object taken at the press
  std::optional<float> height;        // follows sideways only, at this world height (z 0)
  std::optional<HintSpot> carryHint;  // pointed on every unblocked drag step (the target)
};

class Draggable : public Script {
 public:
  Vec3 objectInitialPosition{};

  void start() override;    // records objectInitialPosition
  void press() override;    // raises (even while blocked: only the following is blocked)
  void drag() override;     // unless blocked: carry hint, follow, dragged()
  void release() override;  // unless blocked: lower, go back; then released() always

 protected:
  explicit Draggable(DragRules rules) : rules_(rules) {}
  // True while the object must not follow the pointer nor go back.
  virtual bool dragBlocked() const { return false; }
  // After each drag step that followed the pointer.
  virtual void dragged() {}
  // After every release, blocked or not.
  virtual void released() {}

  template <class T>
  static void describeDrag(ClassBuilder<T>& c) {
    c.field("objectInitialPosition", static_cast<Vec3 T::*>(&T::objectInitialPosition));
  }

 private:
  DragRules rules_;
  Vec3 grab_{};
};

}  // namespace fizz::station
