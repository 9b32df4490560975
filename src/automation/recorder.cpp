// Recording and replay. Runs of frames are written when something else
// happens or the recording stops, every line is flushed as written, so a
// session that ends abruptly keeps all but its last run of frames. Numbers
// are written as the doubles of the floats they hold, which read back to
// the same floats.
#include "automation/recorder.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>

#include "automation/actions.h"
#include "automation/state_hash.h"
#include "engine/backend/json_input.h"
#include "engine/log.h"
#include "engine/settings.h"

namespace fizz {

using nlohmann::json;

namespace {
// Goes into the header, and openChecked() accepts exactly this number, so a change to the entry
// format needs a new one.
constexpr int kVersion = 1;
constexpr std::uint64_t kMaxRunFrames = 100000000;  // per entry; far above any session

// Compares bits rather than values, so 0.0 and -0.0 differ and a NaN equals itself. Frames share a
// run only when one stored dt reproduces each of them exactly.
bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// A restart whose scene did not load still made a new process.
bool halfDoneRestart(const json& op, const std::string& why) {
  // Recognises the case by how the reason text begins, so that wording is shared with applyOp().
  // Session::apply() and Replayer::stepChecked() both depend on it: one to record such a restart,
  // the other to accept it.
  return op.is_object() && op.contains("op") && op["op"] == "restart" && why.rfind("a new process", 0) == 0;
}

// Refuses anything but two finite numbers. `out` is already overwritten when the finite check
// fails, so it must not be used after false.
bool readVec2(const json& j, Vec2& out) {
  if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return false;
  out = {j[0].get<float>(), j[1].get<float>()};
  return std::isfinite(out.x) && std::isfinite(out.y);
}
}  // namespace

Session::Session(Engine& engine) : engine_(engine) {}

Session::~Session() { stopRecording(); }

// Ends a running recording first, even if the new file then cannot be opened. The generator's
// current state is stored as "seed", which openChecked() hands back to random().seed().
bool Session::startRecording(const std::string& file, std::string& error) {
  stopRecording();
  file_ = std::fopen(file.c_str(), "wb");
  if (!file_) {
    error = "cannot write the recording \"" + file + "\": " + std::strerror(errno);
    return false;
  }
  fileName_ = file;
  // Cleared for each recording; otherwise a failure in an earlier file would silence this one.
  writeFailed_ = false;
  json prefs = json::object();
  for (auto& [k, v] : engine_.settings().all()) prefs[k] = v;
  const Vec2 w = engine_.windowSize();
  write({{"recording", "fizzworks"},
         {"version", kVersion},
         {"seed", engine_.random().state()},
         {"window", {w.x, w.y}},
         {"prefs", prefs}});
  return true;
}

// The current run of frames exists only as counters until flushFrames() writes it, so that must
// come before the close. Calling this with no recording open does nothing.
void Session::stopRecording() {
  if (!file_) return;
  flushFrames();
  std::fclose(file_);
  file_ = nullptr;
}

void Session::setHashEvery(int frames, Sink sink) {
  hashEvery_ = frames > 0 ? frames : 0;
  hashSink_ = std::move(sink);
}

// After the first failure all later entries are dropped, so nothing is appended behind a gap and
// the error is logged once per recording.
void Session::write(const json& entry) {
  if (!file_ || writeFailed_) return;
  const std::string line = entry.dump() + "\n";
  if (std::fwrite(line.data(), 1, line.size(), file_) != line.size() || std::fflush(file_) != 0) {
    writeFailed_ = true;
    Log::error("recording \"" + fileName_ + "\": writing failed; the rest of this session is not recorded");
  }
}

void Session::flushFrames() {
  if (runCount_ == 0) return;
  write({{"frame", runFrom_}, {"frames", runCount_}, {"dt", static_cast<double>(runDt_)}});
  // Zero marks that no run is open; step() then takes a new start frame and dt.
  runCount_ = 0;
}

// frameCount holds the frames already run, so after 30 frames the next entry is stamped 31.
std::uint64_t Session::nextFrame() const { return engine_.time().frameCount + 1; }

void Session::input(const char* kind, const Vec2* screen) {
  if (!file_) return;
  // The pending run happened before this input and has to precede it in the file. After 30 frames
  // and a press, the lines are the run from frame 1 and then the input for frame 31.
  flushFrames();
  json e = {{"frame", nextFrame()}, {"input", kind}};
  if (screen) e["screen"] = {static_cast<double>(screen->x), static_cast<double>(screen->y)};
  write(e);
}

void Session::pointerDown(Vec2 screen) {
  input("down", &screen);
  engine_.input().pointerDown(screen);
}

void Session::pointerMove(Vec2 screen) {
  input("move", &screen);
  engine_.input().pointerMove(screen);
}

void Session::pointerUp(Vec2 screen) {
  input("up", &screen);
  engine_.input().pointerUp(screen);
}

void Session::backKey() {
  input("back", nullptr);
  engine_.input().backKey();
}

void Session::digitKey(int digit) {
  // Filtered before recording, because the replayer rejects a digit outside 0 to 9 as damage.
  if (digit < 0 || digit > 9) return;
  if (file_) {
    flushFrames();
    write({{"frame", nextFrame()}, {"input", "digit"}, {"digit", digit}});
  }
  engine_.input().digitKey(digit);
}

// Only writes; the events are already on the engine and are not queued again. Call it before the
// step that is to use them, since the entries are stamped with nextFrame(). Pointer events are
// written first, then back, then digits.
void Session::recordQueuedInput() {
  for (const PointerEvent& ev : engine_.input().queued()) {
    const char* kind = ev.kind == PointerEvent::Kind::Down ? "down" : (ev.kind == PointerEvent::Kind::Up ? "up" : "move");
    input(kind, &ev.screen);
  }
  if (engine_.input().backQueued()) input("back", nullptr);
  if (file_)
    for (int d : engine_.input().queuedDigits()) {
      flushFrames();
      write({{"frame", nextFrame()}, {"input", "digit"}, {"digit", d}});
    }
}

std::string Session::apply(const json& op) {
  const std::uint64_t frame = nextFrame();  // a restart starts the count again
  // The operation runs before anything is written, so a refused one leaves no entry and does not
  // split the current run. The pending run can still be flushed afterwards, even across a restart,
  // because its start frame was saved when it began.
  std::string why = applyOp(engine_, op);
  if ((why.empty() || halfDoneRestart(op, why)) && file_) {
    flushFrames();
    write({{"frame", frame}, {"op", op}});
  }
  return why;
}

void Session::step(float dt) {
  if (file_) {
    // A run ends when dt changes or when it reaches kMaxRunFrames, the largest count the replayer
    // accepts in one entry.
    if (runCount_ > 0 && (!sameBits(dt, runDt_) || runCount_ >= kMaxRunFrames)) flushFrames();
    if (runCount_ == 0) {
      // Must be read before engine_.step() below, which advances the frame count.
      runFrom_ = nextFrame();
      runDt_ = dt;
    }
    ++runCount_;
  }
  engine_.step(dt);
  // Checked after the frame, so with hashEvery_ at 10 the lines follow frames 10, 20 and so on.
  // Replay steps through here too, so its hash lines can be compared with those of the recorded
  // session.
  if (hashEvery_ > 0 && hashSink_ && engine_.time().frameCount % static_cast<std::uint64_t>(hashEvery_) == 0)
    hashSink_("hash frame " + std::to_string(engine_.time().frameCount) + ": " + hashText(stateHash(engine_)));
}

bool Session::replay(const std::string& file, std::string& error) {
  Replayer r(*this);
  replayedFrames_ = 0;
  if (!r.open(file)) {
    error = r.error();
    return false;
  }
  // The loop ends the same way at the end of the file and on damage; only the error text tells
  // them apart, so an empty one means success.
  while (r.stepFrame()) {
  }
  replayedFrames_ = r.frames();
  error = r.error();
  return error.empty();
}

// --- Replayer ------------------------------------------------------------------------

Replayer::Replayer(Session& session) : session_(session) {}
Replayer::~Replayer() = default;

// Setting done_ makes every later stepFrame() return false until open() is called again. It
// returns false itself so that callers can write `return fail(...)`.
bool Replayer::fail(const std::string& why) {
  error_ = file_ + ":" + std::to_string(lineNo_) + ": " + why;
  done_ = true;
  return false;
}

// A value of the wrong kind deep in an entry can still make the JSON library
// throw; it stops the replay like any other damage.
bool Replayer::open(const std::string& file) {
  try {
    return openChecked(file);
  } catch (const json::exception& e) {
    return fail(jsonReason(e));
  }
}

bool Replayer::stepFrame() {
  if (done_) return false;
  try {
    return stepChecked();
  } catch (const json::exception& e) {
    return fail(jsonReason(e));
  }
}

// Resets all replay state, so one Replayer can open several files in turn. The header is checked
// completely before the engine is touched.
bool Replayer::openChecked(const std::string& file) {
  file_ = file;
  error_.clear();
  done_ = false;
  frames_ = 0;
  runLeft_ = 0;
  lineNo_ = 0;
  // A FIFO or device could block or never end: a recording is a file.
  std::error_code ec;
  const auto status = std::filesystem::status(file, ec);
  // If the status query itself fails, this check is passed over and opening the stream below
  // decides.
  if (!ec && !std::filesystem::is_regular_file(status)) {
    error_ = file + ": not a regular file; a recording is read from a file";
    done_ = true;
    return false;
  }
  in_ = std::make_unique<std::ifstream>(file, std::ios::binary);
  if (!*in_) {
    error_ = "cannot read the recording \"" + file + "\"";
    done_ = true;
    return false;
  }
  json e;
  if (!nextEntry(e)) {
    // nextEntry() also returns false on a damaged line, and that message is kept. Only a file with
    // no entry at all is called empty.
    if (error_.empty()) error_ = file + ": empty recording";
    done_ = true;
    return false;
  }
  if (e.value("recording", "") != "fizzworks") return fail("not a fizzworks recording (no header)");
  if (!e.contains("version") || e["version"] != kVersion)
    return fail("recording version " + (e.contains("version") ? e["version"].dump() : "?") +
                " (this build reads version " + std::to_string(kVersion) + ")");
  if (!e.contains("seed") || !e["seed"].is_number_unsigned()) return fail("\"seed\" must be a whole number");
  Vec2 window{};
  if (!e.contains("window") || !readVec2(e["window"], window) || window.x < 1 || window.y < 1 ||
      window.x > kMaxWindowPixels || window.y > kMaxWindowPixels)
    return fail("\"window\" must be [width, height], each from 1 to " + std::to_string(kMaxWindowPixels));
  if (!e.contains("prefs") || !e["prefs"].is_object()) return fail("\"prefs\" must be an object");
  std::map<std::string, int, std::less<>> prefs;
  for (auto& [k, v] : e["prefs"].items()) {
    // The range is checked as long long before narrowing to int, so 2147483648 is refused rather
    // than wrapped.
    if (!v.is_number_integer() || v.get<long long>() < INT32_MIN || v.get<long long>() > INT32_MAX)
      return fail("setting \"" + k + "\" must be a whole number");
    prefs[k] = v.get<int>();
  }
  Engine& engine = session_.engine();
  // From here on the running game is replaced. A header refused above leaves it as it was.
  engine.resetProcess();
  engine.random().seed(e["seed"].get<std::uint64_t>());
  engine.setWindowSize(window);
  // Settings as the session began (tests and the driver keep them in memory).
  Settings& settings = engine.settings();
  // Everything is deleted first because a key missing from the recording must also be missing in
  // the replay. Equal settings are left alone.
  if (settings.all() != prefs) {
    settings.deleteAll();
    for (auto& [k, v] : prefs) settings.setInt(k, v);
  }
  return true;
}

// Returns false at the end of the file and on a bad line; error_ is set only for the latter. Blank
// lines are skipped but still counted, so lineNo_ matches the file.
bool Replayer::nextEntry(json& e) {
  std::string line;
  for (LineRead r; (r = readBoundedLine(*in_, line)) != LineRead::End;) {
    ++lineNo_;
    if (r == LineRead::TooLong) {
      error_ = file_ + ": " + lineTooLong(lineNo_);
      done_ = true;
      return false;
    }
    if (line.empty()) continue;
    if (std::string why; !parseJsonInput(line, e, why)) return fail(why);
    if (!e.is_object()) return fail("not a JSON object");
    return true;
  }
  return false;
}

// Reads entries until one supplies frames, then runs a single frame. Inputs and operations take
// effect at once and the loop goes on. A run of 30 frames therefore serves 30 calls, and only the
// next call reads again. Entries after the last run are still applied before the end is reported.
bool Replayer::stepChecked() {
  while (runLeft_ == 0) {
    json e;
    if (!nextEntry(e)) {
      done_ = true;
      return false;
    }
    if (!e.contains("frame") || !e["frame"].is_number_unsigned()) return fail("\"frame\" must be a whole number");
    const std::uint64_t frame = e["frame"].get<std::uint64_t>();
    const std::uint64_t next = session_.engine().time().frameCount + 1;
    // Catches a lost, repeated or misplaced entry where it first shows, instead of letting the
    // replay drift. After a restart the engine's count begins again, and the expected number with
    // it.
    if (frame != next)
      return fail("entry for frame " + std::to_string(frame) + ", but the replay is before frame " +
                  std::to_string(next));
    if (e.contains("frames")) {
      if (!e["frames"].is_number_unsigned() || e["frames"].get<std::uint64_t>() > kMaxRunFrames)
        return fail("\"frames\" must be a whole number up to " + std::to_string(kMaxRunFrames));
      if (!e.contains("dt") || !e["dt"].is_number()) return fail("\"dt\" must be a number");
      const float dt = e["dt"].get<float>();
      if (!std::isfinite(dt) || dt < 0 || dt > kMaxFrameSeconds)
        return fail("\"dt\" must be a frame time from 0 to " + std::to_string(static_cast<int>(kMaxFrameSeconds)) +
                    " seconds");
      // A count of 0 is accepted: the loop simply goes on to the next entry.
      runLeft_ = e["frames"].get<std::uint64_t>();
      runDt_ = dt;
    } else if (e.contains("input")) {
      // A value that is not a string becomes "", which matches no known kind and is refused below.
      const std::string kind = e["input"].is_string() ? e["input"].get<std::string>() : "";
      if (kind == "back") {
        // Input goes through the session rather than straight to the engine, so a session that is
        // itself recording writes it down again.
        session_.backKey();
        continue;
      }
      if (kind == "digit") {
        if (!e.contains("digit") || !e["digit"].is_number_integer() || e["digit"].get<long long>() < 0 ||
            e["digit"].get<long long>() > 9)
          return fail("\"digit\" must be a whole number from 0 to 9");
        session_.digitKey(e["digit"].get<int>());
        continue;
      }
      Vec2 s{};
      if (!e.contains("screen") || !readVec2(e["screen"], s)) return fail("\"screen\" must be [x, y]");
      if (kind == "down")
        session_.pointerDown(s);
      else if (kind == "move")
        session_.pointerMove(s);
      else if (kind == "up")
        session_.pointerUp(s);
      else
        return fail("unknown input " + e["input"].dump());
    } else if (e.contains("op")) {
      // The entry for a restart is stamped with the frame before it, so the check above has to
      // come before this call resets the count.
      std::string why = session_.apply(e["op"]);
      // A restart whose scene did not load was recorded as it happened.
      if (!why.empty() && !halfDoneRestart(e["op"], why)) return fail(why);
    } else {
      return fail("an entry needs \"frames\", \"input\" or \"op\"");
    }
  }
  --runLeft_;
  ++frames_;
  // One recorded frame per call, which lets a window loop show each one before asking for the
  // next.
  session_.step(runDt_);
  return true;
}

}  // namespace fizz
