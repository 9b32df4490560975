// Session: the one path by which automation (the driver, the bot) and any
// loop that wants a recording feed the game: pointer and back-key input,
// typed digits, the operations of actions.h, and frames with their frame time. It can
// write all of that to a recording, play a recording back, and print the
// state hash every N frames.
//
// Recording file: JSON lines. The first is the header, then one entry per
// input, operation or run of frames of equal frame time, in order; "frame"
// is the frame the entry comes before (frames count from 1):
//   {"recording":"fizzworks","version":1,"seed":1,"window":[1500,1000],"prefs":{}}
//   {"frame":1,"op":{"op":"loadNow","scene":"Main Menu"}}
//   {"frame":1,"frames":30,"dt":0.016666668}
//   {"frame":31,"input":"down","screen":[750,500]}
//   {"frame":31,"frames":1,"dt":0.016666668}
//   {"frame":32,"input":"up","screen":[750,500]}      ("move" alike; "back" has no screen)
//   {"frame":40,"input":"digit","digit":7}            (a digit key typed)
// A recording starts from a new process: replay resets the process, seeds
// the generator from the header, puts the settings and the window size back
// and then applies every entry.
#pragma once

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/backend/draw_list.h"
#include "engine/engine.h"

namespace fizz {

class Session {
 public:
  using Sink = std::function<void(const std::string& line)>;

  explicit Session(Engine& engine);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  Engine& engine() { return engine_; }

  // Starts writing a recording; call it before anything has happened (a
  // fresh engine). False with a reason when the file cannot be written.
  bool startRecording(const std::string& file, std::string& error);
  bool recording() const { return file_ != nullptr; }
  // Writes out what is pending (runs of frames) and closes the file.
  void stopRecording();

  // Every `frames` frames (0: never) a line "hash frame F: HEX" goes to `sink`.
  void setHashEvery(int frames, Sink sink);

  // Input for the next frame, in screen pixels.
  void pointerDown(Vec2 screen);
  void pointerMove(Vec2 screen);
  void pointerUp(Vec2 screen);
  void backKey();
  // A digit key, 0 to 9 (others are ignored and not recorded).
  void digitKey(int digit);
  // Writes down the input another loop has already queued on the engine (a
  // window's event loop) as if it had come through the calls above.
  void recordQueuedInput();
  // Applies an operation (actions.h) and records it when it was done.
  // Returns "" or what is wrong.
  std::string apply(const nlohmann::json& op);
  // Runs one frame.
  void step(float dt);

  // Plays a recording back from a new process. False with "file:line:
  // reason" on a damaged recording or an entry that cannot be applied (what
  // came before it has been played).
  bool replay(const std::string& file, std::string& error);
  // Frames played by the last replay.
  std::uint64_t replayedFrames() const { return replayedFrames_; }

 private:
  void write(const nlohmann::json& entry);
  void flushFrames();
  void input(const char* kind, const Vec2* screen);
  std::uint64_t nextFrame() const;

  Engine& engine_;
  std::FILE* file_ = nullptr;
  std::string fileName_;
  bool writeFailed_ = false;
  // A run of frames of one frame time not yet written.
  std::uint64_t runFrom_ = 0, runCount_ = 0;
  float runDt_ = 0;
  int hashEvery_ = 0;
  Sink hashSink_;
  std::uint64_t replayedFrames_ = 0;
};

// Plays a recording back a frame at a time, for a loop that shows each
// frame (the window); Session::replay runs it to the end.
//
//   Replayer r(session);
//   if (!r.open(file)) report(r.error());
//   while (r.stepFrame()) present(engine.drawList());   // each runs one recorded frame
//   if (!r.error().empty()) report(r.error());
class Replayer {
 public:
  explicit Replayer(Session& session);
  ~Replayer();
  // Reads the header and starts a new process as the recording began.
  // False with error() on a file that cannot be read or is no recording.
  bool open(const std::string& file);
  // Applies the entries up to the next frame and runs that frame. False at
  // the end of the recording, or on a damaged entry (error() says which).
  bool stepFrame();
  // "file:line: reason", or "" while all is well.
  const std::string& error() const { return error_; }
  std::uint64_t frames() const { return frames_; }

 private:
  bool openChecked(const std::string& file);
  bool stepChecked();
  bool nextEntry(nlohmann::json& entry);
  bool fail(const std::string& why);

  Session& session_;
  std::unique_ptr<std::ifstream> in_;
  std::string file_;
  std::string error_;
  std::size_t lineNo_ = 0;
  std::uint64_t runLeft_ = 0;
  float runDt_ = 0;
  std::uint64_t frames_ = 0;
  bool done_ = false;
};

}  // namespace fizz
