// The playthrough bot (being written): until it lands, autoplay runs the
// headless runner on the first scene.
#include "app.h"

namespace fizz {
int runAutoplay(const AppOptions& options) { return runHeadless(options); }
}  // namespace fizz
