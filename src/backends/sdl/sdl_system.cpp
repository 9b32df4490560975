// Starts and stops SDL subsystems and SDL2_ttf. Hints that must precede the
// video subsystem are set here: linear texture filtering, and no mouse
// events made up from touches (nor touches from the mouse), so that one
// touch is one pointer press.
#include "backends/sdl/sdl_system.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdlib>

#include "engine/app_identity.h"

namespace fizz {

SdlSystem::SdlSystem(std::uint32_t flags) : flags_(flags) {
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  SDL_SetHint(SDL_HINT_APP_NAME, appIdentity().name.c_str());
  if (SDL_InitSubSystem(flags) != 0) {
    error_ = SDL_GetError();
    return;
  }
  sdlUp_ = true;
  if (TTF_Init() != 0) {
    error_ = std::string("SDL2_ttf: ") + TTF_GetError();
    return;
  }
  ttfUp_ = true;
  ok_ = true;
}

SdlSystem::~SdlSystem() {
  if (ttfUp_) TTF_Quit();
  if (sdlUp_) SDL_QuitSubSystem(flags_);
}

void SdlSystem::useOffscreenDrivers() {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  // The window's pixels stay plain memory: backing them with a GL texture
  // would load a software GL stack (tens of MB, slower frames) for nothing.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
}

}  // namespace fizz
