// The automation driver (being written).
#include <cstdio>

#include "app.h"

namespace fizz {
int runDriver(const AppOptions&) {
  std::fprintf(stderr, "fizzworks: the driver is not built yet\n");
  return 1;
}
}  // namespace fizz
