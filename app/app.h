// The application's modes and options. main() parses the command line into
// AppOptions and calls one mode; each mode lives in its own file.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace fizz {

class Engine;
class Presenter;
class Session;

struct AppOptions {
  std::vector<std::string> dataDirs;
  std::string scene;          // start scene: a name from the scene list, or a .json path (headless)
  int frames = -1;            // frames to run (-1: mode's default)
  float dt = 1.0f / 60.0f;    // fixed frame time of headless, driver and autoplay runs
  std::uint64_t seed = 1;     // automation and offscreen runs keep this fixed default
  bool seedGiven = false;     // --seed was given (a window then uses it instead of the clock)
  std::string record;         // --record FILE
  std::string replay;         // --replay FILE
  int hashEvery = 0;          // --hash-every N
  std::string until;          // --until SCENE (autoplay)
  std::string choose;         // --choose NAME (autoplay): a choice the bot's scene scripts ask for
  std::string screenshot;     // --screenshot FILE.png (offscreen)
  std::string screenshotDir;  // --screenshot-dir DIR (autoplay offscreen)
  bool screenshotSteps = false;  // --screenshot-steps: autoplay also saves one after every step
  std::string ads;            // --ads SPEC: the ad network stand-in's settings (ads_option.cpp)
  bool offscreen = false;
  bool quiet = false;
};

int runHeadless(const AppOptions& options);   // app/headless.cpp
int runDriver(const AppOptions& options);     // app/driver.cpp
int runAutoplay(const AppOptions& options);   // app/autoplay.cpp
int runWindow(const AppOptions& options);     // app/window.cpp (SDL) or its stand-in
int runOffscreen(const AppOptions& options);  // app/window.cpp (SDL) or its stand-in
// Plays a recording to its end on a session and reports it; the exit code.
int replayToTheEnd(Session& session, const std::string& file);
// Starts a recording when a file is named; false after saying why it cannot.
bool startRecordingIfAsked(Session& session, const std::string& file);
// Configures the engine's ad network from --ads (checked by main already).
void applyAdsOption(Engine& engine, const AppOptions& options);
// True when a window can be opened here (a display is set and SDL is built in).
bool windowAvailable();
// An offscreen renderer for screenshots, or nullptr in a build without SDL.
std::unique_ptr<Presenter> makeOffscreenPresenter(Engine& engine);

}  // namespace fizz
