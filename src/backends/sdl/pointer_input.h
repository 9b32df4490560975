// PointerInput: SDL's mouse and touch events as the core's one pointer, in
// screen pixels with the origin bottom left, Escape or the system back key
// as the back key, and the digit keys as typed digits. Mouse positions come
// in window points and touches in fractions of the window; both are mapped
// to the drawable's pixels, so a high-density screen and any window shape
// hit the same spot.
//
//   event                                   | pointer
//   ----------------------------------------+------------------------------
//   left button down / motion / up          | down / move (held) / up
//   mouse event SDL made from a touch       | ignored (the touch counts)
//   first finger down / motion / up         | down / move / up
//   another finger while one is down        | ignored
//   Escape, AC Back (key down, no repeat)   | back key
//   0-9, keypad 0-9 (key down, no repeat)   | a typed digit
#pragma once

#include <cstdint>

#include "engine/input.h"
#include "engine/math.h"

union SDL_Event;
struct SDL_Keysym;

namespace fizz {

class PointerInput {
 public:
  // Window size in points (SDL_GetWindowSize) and the drawable in pixels.
  void setGeometry(Vec2 points, Vec2 pixels);
  // Feeds one event; true when it was pointer, back-key or digit input.
  bool handle(const SDL_Event& event, Input& input);
  // Queues the motion held back since the last event (moves within a
  // frame collapse to the latest); call once after polling.
  void flush(Input& input);
  // Lets go of a held pointer (the window lost focus mid-drag).
  void release(Input& input);

  // Window point (top left origin) -> screen pixel (bottom left origin).
  Vec2 fromPoints(float x, float y) const;
  // Window fraction (touch) -> screen pixel.
  Vec2 fromFraction(float x, float y) const;
  bool held() const { return held_; }
  // 0 to 9 for a digit key (the number row or the keypad), else -1.
  static int digitOf(const SDL_Keysym& key);

 private:
  Vec2 points_{1500, 1000};
  Vec2 pixels_{1500, 1000};
  bool held_ = false;
  bool byTouch_ = false;
  std::int64_t finger_ = 0;
  bool moveWaiting_ = false;
  Vec2 move_{};
  Vec2 last_{};
};

}  // namespace fizz
