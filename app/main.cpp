// fizzworks: parses the command line and runs one mode: the window (the
// default where there is a display), the autoplay demo, the automation
// driver, an offscreen screenshot run, or the headless runner.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app.h"
#include "automation/ads_command.h"
#include "game.h"

namespace {
// Turns the command line into one AppOptions and one mode, then hands both to the matching run
// function, whose result becomes the exit status. Options are read left to right, and bad usage
// stops with status 2 before any engine exists. Checks that involve two options wait until the
// whole line is read, so their order does not matter.
void usage() {
  std::puts(
      "usage: fizzworks [options]\n"
      "  (no mode)             play in a window; with no display, play the autoplay demo\n"
      "                        offscreen and save a screenshot of each scene\n"
      "  --autoplay            the playthrough bot plays from \"Main Menu\"\n"
      "  --until SCENE         with --autoplay: stop when SCENE is reached\n"
      "  --choose NAME         with --autoplay: the choice to make where a scene offers one\n"
      "                        (the flavour: apple, orange, grapes, vanilla)\n"
      "  --driver              automation: JSON lines on standard input and output\n"
      "  --offscreen           SDL's offscreen video driver and dummy audio\n"
      "  --screenshot FILE     with --offscreen: save the last frame as PNG\n"
      "  --screenshot-dir DIR  with --autoplay --offscreen: a screenshot per scene\n"
      "  --screenshot-steps    with --screenshot-dir: also one after every step of the bot\n"
      "  --headless            run the null backend and print what happened\n"
      "  --scene NAME|FILE     the scene to start in\n"
      "  --frames N            frames to run (headless, offscreen)\n"
      "  --dt SECONDS          fixed frame time (headless, driver, autoplay; default 1/60)\n"
      "  --seed N              seed of the game's random generator (default: the clock in\n"
      "                        a window, 1 in every other mode)\n"
      "  --record FILE         record the seed and every input event\n"
      "  --replay FILE         play a recording back\n"
      "  --hash-every N        print a hash of the game state every N frames\n"
      "  --ads SETTINGS        the ad network stand-in, comma-separated key=value:\n"
      "                        fillRate (0..1), loadSeconds, initSeconds, closeAfterSeconds\n"
      "                        (0..5), failNext N, offline, failToShow, rewardAfterClose\n"
      "                        (e.g. --ads fillRate=0.5,loadSeconds=2 or --ads offline)\n"
      "  --quiet               print less\n"
      "  --help                this text");
}

// Accepts a string only when strtol consumes all of it: "12x" stops at the x and fails, and an
// empty string fails because end stays at s. An overflowing number comes back as LONG_MAX, which
// the range test refuses as long as max is smaller. On failure, out keeps its old value.
bool parseCount(const char* s, long max, long& out) {
  char* end = nullptr;
  const long v = std::strtol(s, &end, 10);
  if (!end || *end || end == s || v < 0 || v > max) return false;
  out = v;
  return true;
}
}  // namespace

int main(int argc, char** argv) {
  fizz::AppOptions opt;
  opt.dataDirs = fizz::gameDataDirs(argc > 0 ? argv[0] : "");
  enum class Mode { Default, Headless, Driver, Autoplay, Offscreen } mode = Mode::Default;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Advances i past the value, so the loop's own step lands on the next option. The next
    // argument is taken whatever it looks like: "--scene --quiet" sets the scene to "--quiet".
    auto value = [&]() -> const char* {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "fizzworks: %s needs a value (see --help)\n", a.c_str());
        std::exit(2);
      }
      return argv[++i];
    };
    auto count = [&](long max) -> long {
      long v = 0;
      const char* s = value();
      if (!parseCount(s, max, v)) {
        std::fprintf(stderr, "fizzworks: %s takes a whole number from 0 to %ld, not \"%s\"\n", a.c_str(), max, s);
        std::exit(2);
      }
      return v;
    };
    if (a == "--help" || a == "-h") {
      usage();
      return 0;
    } else if (a == "--headless") {
      mode = Mode::Headless;
    } else if (a == "--driver") {
      mode = Mode::Driver;
    } else if (a == "--autoplay") {
      mode = Mode::Autoplay;
    } else if (a == "--offscreen") {
      opt.offscreen = true;
      // Picks a mode only if none was named, so --offscreen can also modify another mode: with
      // --autoplay, in either order, the result is Autoplay with the offscreen flag set.
      if (mode == Mode::Default) mode = Mode::Offscreen;
    } else if (a == "--scene") {
      opt.scene = value();
    } else if (a == "--frames") {
      opt.frames = static_cast<int>(count(100000000));
    } else if (a == "--dt") {
      const char* s = value();
      opt.dt = std::strtof(s, nullptr);
      // Written as a negated range so that NaN, which fails every comparison, is refused too. Text
      // without a number gives 0 from strtof and is refused as well.
      if (!(opt.dt > 0 && opt.dt <= 1)) {
        std::fprintf(stderr, "fizzworks: --dt takes seconds between 0 and 1, not \"%s\"\n", s);
        return 2;
      }
    } else if (a == "--seed") {
      opt.seed = static_cast<std::uint64_t>(count(2147483647));
      // A seed of 1 equals the default, so only this flag tells the window mode that the user
      // chose it.
      opt.seedGiven = true;
    } else if (a == "--record") {
      opt.record = value();
    } else if (a == "--replay") {
      opt.replay = value();
    } else if (a == "--hash-every") {
      opt.hashEvery = static_cast<int>(count(100000000));
    } else if (a == "--until") {
      opt.until = value();
    } else if (a == "--choose") {
      opt.choose = value();
    } else if (a == "--screenshot") {
      opt.screenshot = value();
    } else if (a == "--screenshot-dir") {
      opt.screenshotDir = value();
    } else if (a == "--screenshot-steps") {
      opt.screenshotSteps = true;
    } else if (a == "--ads") {
      opt.ads = value();
      fizz::AdNetworkConfig check;
      std::string why;
      // A parse failure leaves its reason in why; otherwise why takes the range check's answer,
      // where empty means accepted. The parsed config is dropped: applyAdsOption parses the text
      // again, on top of the engine's own settings.
      if (!fizz::parseAdsOption(opt.ads, check, why) || !(why = fizz::fixAdNetworkConfig(check)).empty()) {
        std::fprintf(stderr, "fizzworks: --ads: %s\n", why.c_str());
        return 2;
      }
    } else if (a == "--quiet") {
      opt.quiet = true;
    } else {
      std::fprintf(stderr, "fizzworks: unknown option %s (see --help)\n", a.c_str());
      return 2;
    }
  }
  // The modes look at replay first, so without this test a --record beside it would be ignored
  // silently.
  if (!opt.record.empty() && !opt.replay.empty()) {
    std::fprintf(stderr, "fizzworks: --record and --replay cannot be used together\n");
    return 2;
  }
  switch (mode) {
    case Mode::Headless: return fizz::runHeadless(opt);
    case Mode::Driver: return fizz::runDriver(opt);
    case Mode::Autoplay: return fizz::runAutoplay(opt);
    case Mode::Offscreen: return fizz::runOffscreen(opt);
    case Mode::Default:
      if (fizz::windowAvailable()) return fizz::runWindow(opt);
      // No display: the autoplay demo, offscreen, with a screenshot per scene.
      opt.offscreen = true;
      // Autoplay makes a presenter only when a folder is named, so the demo needs a default one; a
      // folder given by the user is kept.
      if (opt.screenshotDir.empty()) opt.screenshotDir = "fizzworks-screenshots";
      std::printf("fizzworks: no display here; playing the autoplay demo offscreen\n");
      return fizz::runAutoplay(opt);
  }
  return 0;
}
