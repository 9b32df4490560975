// PlayLoop: the desktop game. Opens SDL (a window, or the offscreen video
// driver and dummy audio), the renderer, the mixer and the engine, loads
// the start scene, then runs frames: events -> input, step, present.
// Window keys: F11 or Alt+Enter fullscreen, M mute, F12 screenshot. Losing
// focus or being minimised pauses the game and its sound.
#pragma once

#include <cstdint>
#include <mutex>
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/math.h"

struct Mix_Chunk;
struct SDL_Renderer;
struct SDL_Window;
union SDL_Event;

namespace fizz {

class AppSettings;
class Engine;
class PointerInput;
class SdlAudio;
class SdlPresenter;
class SdlSystem;
class Services;
class Settings;

struct PlayOptions {
  std::vector<std::string> dataDirs;
  std::uint64_t seed = 1;
  std::string scene;          // a scene name, or a .json file; "" = appIdentity().startScene (else the first)
  bool offscreen = false;     // offscreen video, dummy audio, fixed frame time, settings in memory
  int frames = -1;            // frames to run; -1 = until quit (offscreen: 60)
  float fixedDt = 1.0f / 60;  // frame time offscreen
  Vec2 offscreenSize{1500, 1000};
  std::string screenshot;         // offscreen: PNG of the last frame
  std::string appSettingsFolder;  // "" = the default (window mode only)
  bool quiet = false;
  // Record and replay, set by the app (this layer knows nothing of
  // recordings): `afterStart` runs once the start scene is loaded; `step`,
  // when set, runs each frame in place of the engine's step and returns
  // false at the end; with `liveInput` off the player's pointer and back key
  // do not reach the game (a replay brings its own).
  std::function<void(Engine&)> afterStart;
  std::function<bool(Engine&, float dt)> step;
  bool liveInput = true;
};

class PlayLoop {
 public:
  explicit PlayLoop(PlayOptions options);
  ~PlayLoop();
  PlayLoop(const PlayLoop&) = delete;
  PlayLoop& operator=(const PlayLoop&) = delete;

  // Everything up to the start scene; false with the reason.
  bool start(std::string& error);
  // Handles the waiting events and, unless paused, runs and shows a frame.
  // False once the game should end (window closed, quit, frames done).
  bool runFrame();
  // start(), frames until the end, the screenshot; the process's exit code.
  int run();

  // Handles one event as if SDL had delivered it (tests push events too).
  void handle(const SDL_Event& event);

  void toggleFullscreen();
  void toggleMute();
  // Saves a screenshot into the screenshot folder; its path, or "".
  std::string saveScreenshot();

  Engine& engine() { return *engine_; }
  SdlPresenter& presenter() { return *presenter_; }
  SdlAudio* audio() { return audio_.get(); }  // nullptr: no sound device
  SDL_Window* window() const { return window_; }
  bool paused() const { return minimised_ || !focused_; }
  bool muted() const { return muted_; }
  bool fullscreen() const { return fullscreen_; }
  // Window size in points and drawable size in pixels, as last read.
  Vec2 windowPoints() const { return points_; }
  Vec2 windowPixels() const { return pixels_; }

 private:
  void readGeometry();
  void setPaused(bool paused);
  bool loadStartScene(std::string& error);
  void sceneBuilt();
  void sceneRequested(const std::string& name);
  void afterSceneLoad();

  PlayOptions options_;
  std::unique_ptr<SdlSystem> video_, sound_;
  std::unique_ptr<AppSettings> appSettings_;
  std::unique_ptr<Settings> gameSettings_;
  std::unique_ptr<Services> services_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  bool vsync_ = false;
  std::unique_ptr<SdlPresenter> presenter_;
  std::unique_ptr<SdlAudio> audio_;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<PointerInput> pointer_;

  Vec2 points_{}, pixels_{};
  Vec2 windowedSize_{};
  bool focused_ = true, minimised_ = false, wasPaused_ = false;
  bool muted_ = false, fullscreen_ = false;
  bool quit_ = false;
  bool sceneJustBuilt_ = false;  // this frame's list shows the scene before
  bool started_ = false;         // the start scene is loaded
  bool trimAfterArrival_ = false;
  // A later scene's clips, decoded on the art workers and handed over here.
  struct DecodedClips {
    std::mutex m;
    std::vector<std::pair<std::string, Mix_Chunk*>> ready;
  };
  std::shared_ptr<DecodedClips> decodedClips_ = std::make_shared<DecodedClips>();
  std::unordered_set<std::string> loadedClips_;  // loaded or on their way
  std::uint64_t framesShown_ = 0;
  std::uint64_t lastTicks_ = 0;
};

}  // namespace fizz
