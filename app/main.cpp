// fizzworks: parses the command line and picks what to run.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "game.h"
#include "headless.h"

namespace {
void usage() {
  std::puts(
      "usage: fizzworks [options]\n"
      "  --headless            run without a window (null backend)\n"
      "  --scene NAME|FILE     the scene to start in (default: the first of the scene list)\n"
      "  --frames N            frames to run headless (default 600)\n"
      "  --dt SECONDS          frame time headless (default 1/60)\n"
      "  --help                this text");
}

bool parseInt(const char* s, int& out) {
  char* end = nullptr;
  const long v = std::strtol(s, &end, 10);
  if (!end || *end || v < 0 || v > 100000000) return false;
  out = static_cast<int>(v);
  return true;
}
}  // namespace

int main(int argc, char** argv) {
  fizz::HeadlessOptions opt;
  opt.dataDirs = fizz::gameDataDirs(argc > 0 ? argv[0] : "");
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto next = [&](const char* what) -> const char* {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "fizzworks: %s needs a value\n", what);
        std::exit(2);
      }
      return argv[++i];
    };
    if (a == "--help" || a == "-h") {
      usage();
      return 0;
    } else if (a == "--headless") {
    } else if (a == "--scene") {
      opt.scene = next("--scene");
    } else if (a == "--frames") {
      if (!parseInt(next("--frames"), opt.frames)) {
        std::fprintf(stderr, "fizzworks: --frames takes a whole number\n");
        return 2;
      }
    } else if (a == "--dt") {
      opt.dt = std::strtof(next("--dt"), nullptr);
      if (!(opt.dt > 0 && opt.dt <= 1)) {
        std::fprintf(stderr, "fizzworks: --dt takes seconds between 0 and 1\n");
        return 2;
      }
    } else {
      std::fprintf(stderr, "fizzworks: unknown option %s (see --help)\n", a.c_str());
      return 2;
    }
  }
  return fizz::runHeadless(opt);
}
