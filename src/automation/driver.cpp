// The driver's commands. Each checks its request completely before it
// changes anything and answers a request it cannot do with {"error": "cmd:
// what is wrong"}; the driver then goes on with the next line. Replies are
// JSON with invalid UTF-8 replaced, so a reply is always one valid line.
#include "automation/driver.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "automation/actions.h"
#include "automation/object_json.h"
#include "automation/state_hash.h"
#include "engine/backend/draw_list.h"
#include "engine/backend/json_input.h"
#include "engine/log.h"
#include "engine/backend/scene_file.h"
#include "engine/script.h"
#include "engine/settings.h"
#include "engine/sound.h"
#include "shell/Indicator.h"

namespace fizz {

using nlohmann::json;

namespace {
// Per step command: ten minutes of play at 60 frames a second, a few seconds
// of work even under the sanitizers, so one command never holds the driver
// for long (step again for more).
constexpr long long kMaxFrames = 36000;

// Ends the running command with an error reply. dispatch catches the exception and puts the
// command's name in front, so messages are written without it.
[[noreturn]] void fail(std::string message) { throw CommandError{std::move(message)}; }


// An empty text passes; a command that cannot use one must check for that itself, as "type" and
// "screenshot" do.
std::string needText(const json& r, const char* key) {
  auto it = r.find(key);
  if (it == r.end()) fail(std::string("missing \"") + key + "\"");
  if (!it->is_string()) fail(std::string("\"") + key + "\" must be a text, not " + jsonKind(*it));
  return it->get<std::string>();
}

// The fallback is returned as it is, without a range check. A value that is present is never
// clamped: outside lo to hi it is an error.
long long intOr(const json& r, const char* key, long long fallback, long long lo, long long hi) {
  auto it = r.find(key);
  if (it == r.end()) return fallback;
  const std::string must =
      std::string("\"") + key + "\" must be a whole number from " + std::to_string(lo) + " to " + std::to_string(hi);
  // The test is on how the number was written: 2 passes, but 2.0 is a floating point value in JSON
  // terms and is refused.
  if (!it->is_number_integer()) fail(must + ", not " + jsonKind(*it));
  // Without this, a number above LLONG_MAX would wrap when read as signed: 18446744073709551615
  // would become -1 and pass the range that "setpref" allows.
  if (it->is_number_unsigned() && it->get<unsigned long long>() > static_cast<unsigned long long>(LLONG_MAX))
    fail(must);
  const long long v = it->get<long long>();
  if (v < lo || v > hi) fail(must);
  return v;
}

// The key is known to be present when intOr runs, so the 0 passed as fallback is never returned.
long long needInt(const json& r, const char* key, long long lo, long long hi) {
  if (!r.contains(key)) fail(std::string("missing \"") + key + "\"");
  return intOr(r, key, 0, lo, hi);
}

float dtOf(const json& r, float fallback) {
  auto it = r.find("dt");
  if (it == r.end()) return fallback;
  if (!it->is_number()) fail("\"dt\" must be a number of seconds, not " + jsonKind(*it));
  const double v = it->get<double>();
  // Zero is allowed and gives frames in which no time passes. The negated form also refuses a NaN.
  if (!(v >= 0 && v <= kMaxFrameSeconds))
    fail("\"dt\" must be from 0 to " + std::to_string(static_cast<int>(kMaxFrameSeconds)) + " seconds");
  return static_cast<float>(v);
}

// A third number is accepted and ignored, so a position with a z can be passed on unchanged. Its
// kind is not checked.
Vec2 vec2Of(const json& j, const char* key) {
  if (!j.is_array() || j.size() < 2 || j.size() > 3 || !j[0].is_number() || !j[1].is_number())
    fail(std::string("\"") + key + "\" must be [x, y] numbers, not " + (j.is_array() ? "that array" : jsonKind(j)));
  const Vec2 v{j[0].get<float>(), j[1].get<float>()};
  // The check is made on the floats: 1e300 is a finite double in the request but becomes infinite
  // once narrowed.
  if (!std::isfinite(v.x) || !std::isfinite(v.y)) fail(std::string("\"") + key + "\" is out of range");
  return v;
}

const ClassDesc& needClass(const std::string& cls) {
  const ClassDesc* d = ScriptRegistry::instance().find(cls);
  if (!d) fail("unknown script class \"" + cls + "\"");
  return *d;
}

SceneObject& needObject(const Engine& e, const std::string& path) {
  SceneObject* o = e.findPath(path);
  if (!o) fail("no object at \"" + path + "\"");
  return *o;
}

// Matches the exact type name, so a script of a derived class is not found under the name of its
// base. With several of the same class on one object, the first component wins.
Script& needScript(SceneObject& o, const std::string& cls) {
  for (auto& c : o.components())
    if (auto* s = dynamic_cast<Script*>(c.get()); s && cls == s->typeName()) return *s;
  fail("no script " + cls + " on \"" + o.path() + "\"");
}

json frameReply(const Engine& e) { return {{"frame", e.time().frameCount}}; }

// The warnings and errors logged since `from` (the reasons to give).
std::string loggedReason(std::uint64_t mark) {
  // The text is built to follow a sentence directly: lines "a" and "b" give ": a; b", and with
  // nothing logged it stays empty, so the caller's message needs no special case.
  std::string why;
  for (const LogLine& line : Log::since(mark))
    if (line.level != LogLevel::Debug) why += (why.empty() ? ": " : "; ") + line.text;
  return why;
}
}  // namespace

// The built-in commands are lambdas that hold this pointer and the engine reference, so the driver
// must stay where it was constructed and the engine must outlive it.
Driver::Driver(Engine& engine, Sink notes, DriverOptions options)
    : engine_(engine), session_(engine), options_(std::move(options)) {
  session_.setHashEvery(options_.hashEvery, std::move(notes));
  addBuiltins();
}

// A name already in use is replaced, so a command added after construction can take the place of a
// built-in one.
void Driver::addCommand(const std::string& name, Command command) { commands_[name] = std::move(command); }

void Driver::runFrames(long long frames, float dt) {
  for (long long i = 0; i < frames; ++i) session_.step(dt);
}

// An empty text from apply means success; anything else is the reason and becomes the error reply
// of the command.
void Driver::applyOrThrow(const json& op) {
  if (std::string why = session_.apply(op); !why.empty()) fail(why);
}

// Without the replace handler, dump throws on invalid UTF-8, and the text often quotes the
// request. The -1 means no indentation, which keeps the reply on one line.
std::string Driver::errorReply(const std::string& message) {
  return json{{"error", message}}.dump(-1, ' ', false, json::error_handler_t::replace);
}

// Turns one request line into one reply line. Only a JSON object gets as far as dispatch; the
// other two cases are answered here, with no command name to put before the message.
std::string Driver::handle(const std::string& line) {
  json reply;
  json req;
  std::string why;
  if (!parseJsonInput(line, req, why, kMaxLineJsonDepth)) {
    // The cut at 80 bytes can fall inside a multi-byte character; the replace handler at the end
    // of this method mends the broken half.
    reply = {{"error", "not JSON: " + (line.size() > 80 ? line.substr(0, 80) + "..." : line) + " (" + why + ")"}};
  } else if (!req.is_object()) {
    reply = {{"error", "a command is a JSON object, not " + jsonKind(req)}};
  } else {
    reply = dispatch(req);
    // Copied after dispatch, so error replies carry it too and a caller can match each reply to
    // its request. It may be any JSON value. A line that was not a JSON object has no id to
    // return.
    if (req.contains("id")) reply["id"] = req["id"];
  }
  return reply.dump(-1, ' ', false, json::error_handler_t::replace);
}

json Driver::dispatch(const json& req) {
  auto c = req.find("cmd");
  if (c == req.end()) return {{"error", "missing \"cmd\""}};
  if (!c->is_string()) return {{"error", "\"cmd\" must be a text, not " + jsonKind(*c)}};
  const std::string cmd = c->get<std::string>();
  auto it = commands_.find(cmd);
  if (it == commands_.end()) {
    // A bounded echo: the name may be a megabyte of anything.
    constexpr std::size_t kEcho = 64;
    return {{"error", "unknown command \"" + (cmd.size() > kEcho ? cmd.substr(0, kEcho) + "...\"" : cmd + "\"")}};
  }
  // Catching here keeps one bad request from ending the driver, but nothing is rolled back: a
  // command that fails after running a frame, as "load" can, leaves that frame played.
  try {
    return it->second(req);
  } catch (const CommandError& e) {
    return {{"error", cmd + ": " + e.message}};
  } catch (const std::exception& e) {
    return {{"error", cmd + ": " + e.what()}};
  }
}

Vec2 Driver::pointOf(const json& r) const {
  const bool world = r.contains("world"), screen = r.contains("screen");
  // The two flags are equal when both are given and when neither is, so this one test covers both
  // mistakes.
  if (world == screen) fail("give either \"world\": [x, y] or \"screen\": [px, py]");
  if (screen) return vec2Of(r["screen"], "screen");
  const Vec2 w = vec2Of(r["world"], "world");
  // The conversion uses the camera as it stands before the command runs a frame. A screen point
  // needs no camera and so works in a scene without one.
  auto s = worldToScreen(engine_, w);
  if (!s) fail("no main camera to place a world point (give \"screen\")");
  return *s;
}

json Driver::press(Vec2 screen) {
  // What the press will hit, for UI elements (which do not become the
  // pressed object) and for objects the press itself destroys.
  SceneObject* pre = engine_.hitTest(screen);
  // The handle can be asked after the frame whether the object still exists, where the plain
  // pointer might dangle. The path is copied now because a destroyed object can no longer give it.
  const ObjectHandle preHandle = pre;
  const std::string prePath = pre ? pre->path() : "";
  const bool preUi = pre && isUiObject(*pre);
  session_.pointerDown(screen);
  runFrames(1, options_.dt);
  json hit = nullptr;
  // Read after the frame has handled the press. Otherwise the object found beforehand counts only
  // if it is a UI element or has gone since. One that is still there, is not UI and did not become
  // the pressed object gives a null hit: the press did not take it.
  if (SceneObject* p = engine_.pressedObject())
    hit = p->path();
  else if (pre && (preUi || !preHandle.get()))
    hit = prePath;
  json reply = frameReply(engine_);
  reply["hit"] = hit;
  return reply;
}

namespace {

// Saves the presenter's screenshot as `rel` below `root` without following
// a link anywhere below `root`: each folder is made and opened in turn with
// no link followed, the picture is written to a new file in the last one
// (through the opened folder, so no path is looked up again) and renamed to
// its name, which replaces a link of that name rather than writing where it
// points. "" when saved, else why not.
std::string saveInsideFolder(Presenter& presenter, const std::string& root, const std::filesystem::path& rel) {
  std::string shown = rel.string();  // appended to, not "\"" + ...: GCC 12 warns (-Wrestrict) on that form here
  shown.insert(shown.begin(), '"');
  shown.push_back('"');
  std::error_code ec;
  // The error code is not looked at, because a folder that could not be made shows up as a failure
  // of the open that follows, with its own reason.
  std::filesystem::create_directories(root, ec);  // the folder itself is the caller's choice, links and all
  int dir = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return "cannot open the screenshot folder " + root + ": " + std::strerror(errno);
  std::string why;
  // dir is the deepest folder opened so far, and each round trades it for the next one. For
  // "a/b/c.png" the loop makes and opens a, then b inside it, and stops at the file name with dir
  // on b.
  for (auto part = rel.begin(); why.empty() && part != rel.end(); ++part) {
    if (std::next(part) == rel.end()) break;  // the file name
    const std::string name = part->string();
    if (name.empty() || name == ".") continue;
    // EEXIST is no failure here: it says only that something has that name. Whether it is a real
    // folder is settled by the openat below, which refuses a link or a plain file.
    if (::mkdirat(dir, name.c_str(), 0755) != 0 && errno != EEXIST)
      why = "cannot make the folder \"" + name + "\" for " + shown + ": " + std::strerror(errno);
    const int next = why.empty() ? ::openat(dir, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC) : -1;
    if (why.empty() && next < 0)
      why = shown + ": \"" + name + "\" below the screenshot folder is a link or not a folder; screenshots stay inside it";
    ::close(dir);
    // Exactly one folder is open at a time. After a failure next is -1, and the reason set above
    // ends the loop before the -1 could be used as a folder.
    dir = next;
  }
  if (!why.empty()) {
    if (dir >= 0) ::close(dir);
    return why;
  }
  const std::string file = rel.filename().string();
  // The process number keeps two processes that save the same picture apart: "shot.png" from
  // process 42 is written as ".shot.png.tmp.42". Being in the target folder, it can be renamed
  // without crossing file systems. The name does not end in .png, so the presenter cannot go by
  // the extension.
  const std::string temp = "." + file + ".tmp." + std::to_string(::getpid());
  ::unlinkat(dir, temp.c_str(), 0);  // left by a failed save of this process
  // O_EXCL makes this fail if the name exists in any form, so the empty file is sure to be new. It
  // is closed again at once because the presenter takes a path and opens the file itself.
  const int out = ::openat(dir, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (out < 0) {
    why = "cannot create " + shown + ": " + std::strerror(errno);
  } else {
    ::close(out);
    std::string saveWhy;
    // The path leads through the open descriptor in /proc, which is specific to Linux, so dir must
    // stay open until the picture is written and renamed.
    if (!presenter.screenshot("/proc/self/fd/" + std::to_string(dir) + "/" + temp, saveWhy)) {
      why = "cannot save " + shown + (saveWhy.empty() ? std::string() : ": " + saveWhy);
    } else if (::renameat(dir, temp.c_str(), dir, file.c_str()) != 0) {
      why = "cannot save " + shown + ": " + std::strerror(errno);
    }
    // On failure only the temporary file is removed; an earlier picture under the final name is
    // left as it was.
    if (!why.empty()) ::unlinkat(dir, temp.c_str(), 0);
  }
  ::close(dir);
  return why;
}

}  // namespace

json Driver::screenshot(const json& r) {
  const std::string rel = needText(r, "path");
  const std::filesystem::path p(rel);
  // The extension must be lower case. A bare ".png" is refused, since the library counts a leading
  // dot as part of the name and finds no extension, and "shots/" is refused for having no file
  // name.
  bool ok = !rel.empty() && p.is_relative() && p.has_filename() && p.extension() == ".png";
  for (unsigned char ch : rel)
    if (ch < 0x20 || ch == 0x7f) ok = false;  // a NUL would cut the name short after the folders are made
  // Whole path parts are compared, so "a..b.png" is accepted while "a/../b.png" is not.
  for (auto& part : p)
    if (part == "..") ok = false;
  if (!ok)
    fail("\"path\" must be a relative file name ending in .png (no \"..\", no control characters); it is saved "
         "under the screenshot folder");
  // The presenter is made at the first screenshot, so a run that takes none never makes one. The
  // flag is set before the attempt and stays set, so when no presenter comes back, later requests
  // fail without trying again.
  if (!presenterTried_) {
    presenterTried_ = true;
    if (options_.makePresenter) presenter_ = options_.makePresenter(engine_);
  }
  if (!presenter_) fail("no renderer in this build: screenshots need the SDL backend");
  const std::filesystem::path full = std::filesystem::path(options_.screenshotDir) / p;
  // The picture shows the game as the last frame left it. No frame is run, so taking a screenshot
  // does not move the game on, and the reply's frame number is that of the picture.
  presenter_->present(engine_.drawList());
  if (std::string why = saveInsideFolder(*presenter_, options_.screenshotDir, p); !why.empty()) fail(why);
  json reply = frameReply(engine_);
  reply["path"] = full.string();
  return reply;
}

// Commands that send input run one frame before they reply, so the reply and the next request see
// its effect. Those that only read run no frame and can be sent between steps without changing the
// course of the game.
void Driver::addBuiltins() {
  Engine& e = engine_;

  addCommand("load", [this, &e](const json& r) {
    const std::string scene = needText(r, "scene");
    const float dt = dtOf(r, options_.dt);
    if (!e.sceneEntry(scene)) fail("no scene \"" + scene + "\" in the scene list");
    // The counter is needed because the name alone cannot show that loading the scene already on
    // screen worked: it would be the same before and after a failed load.
    const std::uint64_t before = e.scenesLoaded();
    const std::uint64_t logFrom = Log::written();
    applyOrThrow({{"op", "load"}, {"scene", scene}});
    runFrames(1, dt);
    // Both tests matter: the count shows that some scene was loaded since, and the name that it
    // was this one. The log mark taken before the load limits the quoted reasons to this attempt.
    if (e.scenesLoaded() == before || e.sceneName() != scene)
      fail("scene \"" + scene + "\" did not load" + loggedReason(logFrom));
    json reply = frameReply(e);
    reply["scene"] = scene;
    return reply;
  });

  addCommand("scene", [&e](const json&) {
    // No scene is told as null and not as an empty text.
    return json{{"scene", e.sceneName().empty() ? json(nullptr) : json(e.sceneName())}};
  });

  addCommand("step", [this, &e](const json& r) {
    // With 0 frames the command only reports the current frame and time.
    const long long n = intOr(r, "frames", 1, 0, kMaxFrames);
    const float dt = dtOf(r, options_.dt);
    runFrames(n, dt);
    return json{{"frame", e.time().frameCount}, {"time", e.time().time}};
  });

  addCommand("press", [this, &e](const json& r) {
    const Vec2 s = pointOf(r);
    if (e.input().pointerHeld()) fail("the pointer is already down (release it first)");
    return press(s);
  });

  addCommand("move", [this, &e](const json& r) {
    const Vec2 s = pointOf(r);
    // The pointer need not be down, so this serves for dragging and for moving without a press.
    session_.pointerMove(s);
    runFrames(1, options_.dt);
    return frameReply(e);
  });

  addCommand("release", [this, &e](const json&) {
    if (!e.input().pointerHeld()) fail("the pointer is not down");
    // The release happens where the pointer was last. To let go elsewhere, send "move" first.
    session_.pointerUp(e.input().pointerPosition());
    runFrames(1, options_.dt);
    return frameReply(e);
  });

  addCommand("tap", [this, &e](const json& r) {
    const Vec2 s = pointOf(r);
    if (e.input().pointerHeld()) fail("the pointer is already down (release it first)");
    // A tap takes two frames, one with the pointer down and one after it is let go. The hit comes
    // from the first; the frame number is overwritten below so that it tells where the game stands
    // after both.
    json reply = press(s);
    session_.pointerUp(s);
    runFrames(1, options_.dt);
    reply["frame"] = e.time().frameCount;
    return reply;
  });

  addCommand("back", [this, &e](const json&) {
    session_.backKey();
    runFrames(1, options_.dt);
    return frameReply(e);
  });

  // Digit keys typed one a frame, as a player types them.
  addCommand("type", [this, &e](const json& r) {
    const std::string digits = needText(r, "digits");
    if (digits.empty() || digits.size() > 64) fail("\"digits\" must hold 1 to 64 digits");
    // All characters are checked before the first is typed, so "12x" types nothing at all.
    for (char ch : digits)
      if (ch < '0' || ch > '9') fail("\"digits\" must hold only the digits 0 to 9");
    for (char ch : digits) {
      session_.digitKey(ch - '0');
      runFrames(1, options_.dt);
    }
    return frameReply(e);
  });

  addCommand("find", [&e](const json& r) {
    SceneObject* o = e.findPath(needText(r, "path"));
    // Not finding the object is a normal answer here, so a caller can poll for one to appear. The
    // commands that need the object to exist give an error.
    if (!o) return json{{"found", false}};
    json j = describeObject(e, *o);
    j["found"] = true;
    return j;
  });

  addCommand("findscript", [&e](const json& r) {
    const std::string cls = needText(r, "class");
    // A misspelt class is an error, while a known class that is on no object gives an empty list.
    needClass(cls);
    json paths = json::array();
    e.forEachObject([&](SceneObject& o) {
      for (auto& c : o.components())
        if (dynamic_cast<Script*>(c.get()) && cls == c->typeName()) {
          paths.push_back(o.path());
          // One match is enough: an object with the same script twice is listed once.
          break;
        }
    });
    return json{{"paths", paths}};
  });

  addCommand("call", [this, &e](const json& r) {
    json op = {{"op", "call"},
               {"path", needText(r, "path")},
               {"script", needText(r, "script")},
               {"method", needText(r, "method")}};
    // Passed on only when given, so a call without an argument stays distinct from one whose
    // argument is null.
    if (r.contains("arg")) op["arg"] = r["arg"];
    applyOrThrow(op);
    json reply = frameReply(e);
    reply["ok"] = true;
    return reply;
  });

  addCommand("tree", [&e](const json&) { return json{{"roots", describeTree(e)}}; });

  addCommand("get", [](const json& r) {
    json value;
    if (std::string why = readClassState(needText(r, "class"), needText(r, "field"), value); !why.empty()) fail(why);
    return json{{"value", value}};
  });

  addCommand("set", [this](const json& r) {
    // Only the key must be present; null is a value like any other here, and whether the field can
    // take it is decided when the operation is applied.
    if (!r.contains("value")) fail("missing \"value\"");
    applyOrThrow(
        {{"op", "set"}, {"class", needText(r, "class")}, {"field", needText(r, "field")}, {"value", r["value"]}});
    return json{{"ok", true}};
  });

  addCommand("field", [&e](const json& r) {
    const std::string path = needText(r, "path"), cls = needText(r, "script"), field = needText(r, "field");
    const ClassDesc& d = needClass(cls);
    // The field is looked up in the class before the object is searched for, so a wrong field name
    // is reported with the list of names even if the path is wrong too.
    const FieldDesc* f = d.field(field);
    if (!f) {
      std::string have;
      for (auto& x : d.fields) have += (have.empty() ? "" : ", ") + x.name;
      fail("class " + cls + " has no field \"" + field + "\" (it has: " + (have.empty() ? "none" : have) + ")");
    }
    Script& s = needScript(needObject(e, path), cls);
    // The descriptor fits this script because both were found under the same class name.
    return json{{"value", fieldToJson(*f, &s)}};
  });

  addCommand("hint", [](const json&) {
    const HintView h = currentHint();
    // The start, angle and bob are sent whether or not the hint is shown, so read "active" first.
    // The world position is null when the hint has no pointer.
    return json{{"active", h.shown},
                {"start", toJson(h.hint.start)},
                {"angle", h.hint.angle},
                {"bob", toJson(h.hint.bob)},
                {"world", h.hasPointer ? toJson(h.world) : json(nullptr)}};
  });

  addCommand("log", [](const json&) {
    json lines = json::array();
    std::uint64_t dropped = 0;
    for (auto& l : Log::take(&dropped)) lines.push_back(l.text);
    json reply{{"lines", lines}};
    if (dropped > 0) reply["dropped"] = dropped;  // older lines lost to the bounded buffer
    return reply;
  });

  addCommand("sounds", [&e](const json&) {
    json events = json::array();
    std::uint64_t dropped = 0;
    // With any other audio backend there is no record of calls, and the answer is an empty list
    // and not an error.
    if (NullAudio* a = e.nullAudio())
      for (auto& s : a->takeEvents(&dropped))
        events.push_back({{"source", s.source}, {"clip", s.clip}, {"action", s.action}});
    json reply{{"events", events}};
    if (dropped > 0) reply["dropped"] = dropped;  // older calls lost to the bounded buffer
    return reply;
  });

  addCommand("prefs", [&e](const json&) {
    json prefs = json::object();
    for (auto& [k, v] : e.settings().all()) prefs[k] = v;
    return json{{"prefs", prefs}};
  });

  addCommand("setpref", [this](const json& r) {
    const std::string key = needText(r, "key");
    // The limits are those of an int, so a larger number is refused here and not cut down to fit.
    const long long v = needInt(r, "value", INT_MIN, INT_MAX);
    applyOrThrow({{"op", "setpref"}, {"key", key}, {"value", v}});
    return json{{"ok", true}};
  });

  addCommand("delpref", [this](const json& r) {
    applyOrThrow({{"op", "delpref"}, {"key", needText(r, "key")}});
    return json{{"ok", true}};
  });

  addCommand("restart", [this, &e](const json&) {
    // Starts again in the start scene from the options, not in the current one. The seed is the
    // last one given with "seed", or the one from the options if there was none.
    applyOrThrow({{"op", "restart"}, {"seed", options_.seed}, {"scene", options_.startScene}});
    json reply = frameReply(e);
    reply["scene"] = e.sceneName();
    return reply;
  });

  addCommand("seed", [this](const json& r) {
    const long long v = needInt(r, "value", 0, LLONG_MAX);
    applyOrThrow({{"op", "seed"}, {"value", v}});
    // Stored only after the operation was accepted, so a refused seed leaves the one "restart"
    // uses unchanged.
    options_.seed = static_cast<std::uint64_t>(v);
    return json{{"ok", true}};
  });

  addCommand("ads", [](const json&) -> json { fail("the ads commands are not available in this build yet"); });

  addCommand("screenshot", [this](const json& r) { return screenshot(r); });

  addCommand("hash", [&e](const json&) {
    return json{{"frame", e.time().frameCount}, {"hash", hashText(stateHash(e))}};
  });

  addCommand("quit", [this](const json&) {
    // This only sets a flag. The command returns as usual, so the request still gets its reply.
    quit_ = true;
    return json{{"ok", true}};
  });
}

}  // namespace fizz
