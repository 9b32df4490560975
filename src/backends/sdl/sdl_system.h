// SdlSystem: the SDL subsystems and SDL2_ttf a part of the backend needs,
// held for its lifetime. SDL counts subsystem users, so a window, an
// offscreen presenter and the tests may each hold one.
#pragma once

#include <cstdint>
#include <string>

namespace fizz {

class SdlSystem {
 public:
  // flags: SDL_INIT_VIDEO, SDL_INIT_AUDIO... (0: only the libraries that need
  // no device, for drawing into a picture). Check ok() afterwards.
  explicit SdlSystem(std::uint32_t flags);
  ~SdlSystem();
  SdlSystem(const SdlSystem&) = delete;
  SdlSystem& operator=(const SdlSystem&) = delete;

  bool ok() const { return ok_; }
  const std::string& error() const { return error_; }

  // Points the next SDL start at the offscreen video driver and the dummy
  // audio driver (for runs without a display, and the tests).
  static void useOffscreenDrivers();

 private:
  std::uint32_t flags_ = 0;
  bool sdlUp_ = false;
  bool ttfUp_ = false;
  bool ok_ = false;
  std::string error_;
};

}  // namespace fizz
