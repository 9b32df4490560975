// Mouse and touch to the one pointer. SDL is also told not to make mouse
// events from touches (sdl_system.cpp); the SDL_TOUCH_MOUSEID check stays
// for platforms that make them anyway.
#include "backends/sdl/pointer_input.h"

#include <SDL.h>

namespace fizz {

void PointerInput::setGeometry(Vec2 points, Vec2 pixels) {
  if (points.x >= 1 && points.y >= 1) points_ = points;
  if (pixels.x >= 1 && pixels.y >= 1) pixels_ = pixels;
}

// The digit of a key: the digit's key code, the keypad's digits, or the
// number row by position (layouts that need shift there for digits).
int PointerInput::digitOf(const SDL_Keysym& k) {
  if (k.sym >= SDLK_0 && k.sym <= SDLK_9) return static_cast<int>(k.sym - SDLK_0);
  if (k.sym >= SDLK_KP_1 && k.sym <= SDLK_KP_9) return static_cast<int>(k.sym - SDLK_KP_1) + 1;
  if (k.sym == SDLK_KP_0) return 0;
  if (k.scancode >= SDL_SCANCODE_1 && k.scancode <= SDL_SCANCODE_9)
    return static_cast<int>(k.scancode - SDL_SCANCODE_1) + 1;
  if (k.scancode == SDL_SCANCODE_0) return 0;
  return -1;
}

Vec2 PointerInput::fromPoints(float x, float y) const {
  const float sx = pixels_.x / points_.x, sy = pixels_.y / points_.y;
  return {x * sx, pixels_.y - y * sy};
}

Vec2 PointerInput::fromFraction(float x, float y) const { return {x * pixels_.x, (1 - y) * pixels_.y}; }

void PointerInput::flush(Input& input) {
  if (!moveWaiting_) return;
  moveWaiting_ = false;
  input.pointerMove(move_);
}

void PointerInput::release(Input& input) {
  flush(input);
  if (!held_) return;
  held_ = false;
  input.pointerUp(last_);
}

bool PointerInput::handle(const SDL_Event& e, Input& input) {
  auto down = [&](Vec2 p, bool touch, std::int64_t finger) {
    if (held_) return;  // one pointer: the first press owns it until it lifts
    flush(input);
    held_ = true;
    byTouch_ = touch;
    finger_ = finger;
    last_ = p;
    input.pointerDown(p);
  };
  auto move = [&](Vec2 p) {
    last_ = p;
    move_ = p;
    moveWaiting_ = true;
  };
  auto up = [&](Vec2 p) {
    flush(input);
    held_ = false;
    last_ = p;
    input.pointerUp(p);
  };

  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
      down(fromPoints(static_cast<float>(e.button.x), static_cast<float>(e.button.y)), false, 0);
      return true;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
      // Hover moves are kept too: the pointer position is the mouse's.
      if (held_ && byTouch_) return false;
      move(fromPoints(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
      return true;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
      if (!held_ || byTouch_) return false;
      up(fromPoints(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
      return true;
    case SDL_FINGERDOWN:
      down(fromFraction(e.tfinger.x, e.tfinger.y), true, e.tfinger.fingerId);
      return true;
    case SDL_FINGERMOTION:
      if (!held_ || !byTouch_ || e.tfinger.fingerId != finger_) return false;
      move(fromFraction(e.tfinger.x, e.tfinger.y));
      return true;
    case SDL_FINGERUP:
      if (!held_ || !byTouch_ || e.tfinger.fingerId != finger_) return false;
      up(fromFraction(e.tfinger.x, e.tfinger.y));
      return true;
    case SDL_KEYDOWN:
      if (e.key.repeat) return false;
      if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) {
        input.backKey();
        return true;
      }
      if (const int d = digitOf(e.key.keysym); d >= 0) {
        input.digitKey(d);
        return true;
      }
      return false;
    default:
      return false;
  }
}

}  // namespace fizz
