// Driver: the automation door of the game. Takes one JSON command per line
// and answers each with exactly one JSON line: find objects by path, press,
// drag and release at world or screen points, step frames, read and set
// class-level state and settings, read the hint, the log and the sounds,
// start a new process, take screenshots. The commands are listed in
// docs/driver.md. Everything the driver does to the game goes through a
// Session, so a driven session can be recorded and replayed.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "automation/recorder.h"
#include "engine/engine.h"
#include "engine/backend/presenter.h"

namespace fizz {

struct DriverOptions {
  float dt = 1.0f / 60.0f;               // frame time when a command gives none
  std::uint64_t seed = 1;                // the seed a restart starts the generator from
  std::string startScene = "Main Menu";  // what a restart loads
  std::string screenshotDir = ".";       // screenshot paths are relative to it
  int hashEvery = 0;                     // a state hash line to `notes` every N frames (0: none)
  // Makes the renderer for screenshots (nullptr or a null result: none here).
  std::function<std::unique_ptr<Presenter>(Engine&)> makePresenter;
};

// Thrown by command handlers for a command that cannot be done.
struct CommandError {
  std::string message;
};

class Driver {
 public:
  using Sink = std::function<void(const std::string& line)>;
  // A command: receives the request object, returns the reply object (or
  // throws CommandError).
  using Command = std::function<nlohmann::json(const nlohmann::json& request)>;

  // `notes` receives lines that are not replies (the state hash).
  Driver(Engine& engine, Sink notes, DriverOptions options = {});

  // One command line in, one reply line out (no newline).
  std::string handle(const std::string& line);
  // The reply line of an error found before a command could be read (an
  // overlong line).
  static std::string errorReply(const std::string& message);
  bool quitRequested() const { return quit_; }

  // Adds or replaces a command (the ads commands plug in here).
  void addCommand(const std::string& name, Command command);

  Session& session() { return session_; }
  Engine& engine() { return engine_; }

  // Frames through the session (the state hash is printed from there).
  void runFrames(long long frames, float dt);

 private:
  nlohmann::json dispatch(const nlohmann::json& request);
  void addBuiltins();
  Vec2 pointOf(const nlohmann::json& request) const;
  nlohmann::json press(Vec2 screen);
  void applyOrThrow(const nlohmann::json& op);
  nlohmann::json screenshot(const nlohmann::json& request);

  Engine& engine_;
  Session session_;
  DriverOptions options_;
  std::map<std::string, Command> commands_;
  std::unique_ptr<Presenter> presenter_;
  bool presenterTried_ = false;
  bool quit_ = false;
};

}  // namespace fizz
