// The desktop modes on the SDL backend: the window, the offscreen run
// (SDL's offscreen video driver and dummy audio; what tests and machines
// without a display use) and the picture presenter behind the screenshots
// of the driver and the autoplay demo.
#include <SDL.h>

#include <cstdlib>
#include <cstring>

#include "app.h"
#include "game.h"
#include "platform/engine.h"
#include "platform/sdl/art_requests.h"
#include "platform/sdl/play_loop.h"
#include "platform/sdl/sdl_presenter.h"
#include "platform/sdl/sdl_system.h"

namespace fizz {
namespace {

PlayOptions playOptions(const AppOptions& opt) {
  PlayOptions p;
  p.dataDirs = opt.dataDirs;
  p.seed = opt.seed;
  p.scene = opt.scene;
  p.frames = opt.frames;
  p.fixedDt = opt.dt;
  p.screenshot = opt.screenshot;
  p.quiet = opt.quiet;
  return p;
}

}  // namespace

bool windowAvailable() {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (driver && (!std::strcmp(driver, "offscreen") || !std::strcmp(driver, "dummy"))) return false;
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if (!(x11 && *x11) && !(wayland && *wayland)) return false;
  // A display is named; make sure SDL can reach it.
  SdlSystem probe(SDL_INIT_VIDEO);
  return probe.ok() && SDL_GetNumVideoDisplays() > 0;
}

int runWindow(const AppOptions& opt) {
  registerGameScripts();
  PlayLoop loop(playOptions(opt));
  return loop.run();
}

int runOffscreen(const AppOptions& opt) {
  registerGameScripts();
  PlayOptions p = playOptions(opt);
  p.offscreen = true;
  PlayLoop loop(p);
  return loop.run();
}

std::unique_ptr<Presenter> makeOffscreenPresenter(Engine& engine) {
  const std::vector<std::string> dirs = engine.dataDirs();
  std::string error;
  auto presenter = PicturePresenter::create([dirs](const std::string& rel) { return findDataFile(dirs, rel); }, error);
  if (!presenter) std::fprintf(stderr, "fizzworks: no offscreen renderer: %s\n", error.c_str());
  return presenter;
}

}  // namespace fizz
