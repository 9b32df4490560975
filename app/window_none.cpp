// Stand-ins for a build without the SDL backend: no window, no screenshots.
#include <cstdio>

#include "app.h"
#include "engine/backend/presenter.h"

namespace fizz {
bool windowAvailable() { return false; }
int runWindow(const AppOptions&) {
  std::fprintf(stderr, "fizzworks: built without a window backend\n");
  return 1;
}
int runOffscreen(const AppOptions&) {
  std::fprintf(stderr, "fizzworks: built without a window backend; no offscreen rendering\n");
  return 1;
}
std::unique_ptr<Presenter> makeOffscreenPresenter(Engine&) { return nullptr; }
}  // namespace fizz
