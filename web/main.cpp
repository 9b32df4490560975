// fizzworks in a web page. The page's script starts the module once the
// pictures it needs are known; main() builds the engine on the browser
// backend and hands the browser a frame callback. Modes, from the page's
// address: play (the default), `?autoplay=<flavour>` (the playthrough bot
// plays in the page, a picture of every scene kept for the tests),
// `?touchplay=<flavour>` (the bot's play played again by the web test, its
// presses, moves and releases as real touches on the page), and the driver,
// entered by the first call of the page's fizzDriver(line).
#include <emscripten.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "automation/bot.h"
#include "automation/driver.h"
#include "automation/recorder.h"
#include "game.h"
#include "engine/app_identity.h"
#include "engine/backend/draw_list.h"
#include "engine/engine.h"
#include "engine/frame_time.h"
#include "engine/backend/json_input.h"
#include "engine/log.h"
#include "engine/settings.h"
#include "backends/web/web_backend.h"

extern "C" {
void fizz_js_init();
void fizz_js_size(float* out);
char* fizz_js_query(const char* name);
void fizz_js_note(int kind, const char* text);
void fizz_js_keep_shot(const char* scene, int index);
}

namespace fizz {
namespace {

enum NoteKind { kLogLine = 0, kHashLine = 1, kDone = 2, kFailed = 3, kFirstFrame = 4, kTouchScene = 5 };

// A parameter of the page's address; `given` tells "?x=" from no x.
std::string query(const char* name, bool* given = nullptr) {
  char* v = fizz_js_query(name);
  if (given) *given = v != nullptr;
  if (!v) return {};
  std::string s = v;
  std::free(v);
  return s;
}

struct WebGame {
  WebAudio audio;
  WebServices services;
  WebSettingsMirror mirror;
  std::unique_ptr<Settings> settings;
  std::unique_ptr<Engine> engine;
  WebPresenter presenter;
  std::unique_ptr<Driver> driver;
  // The bot's play shown again at play speed, from its recording.
  std::unique_ptr<Session> showSession;
  std::unique_ptr<Replayer> show;
  // ?touchplay=: the session the page's touches feed (recorded, for the test
  // to compare with the bot's recording); only the test steps frames then.
  std::unique_ptr<Session> touchSession;
  int touchesTaken = 0;              // presses, moves, releases and keys the page's handlers gave it
  bool touchPlay = false;            // the page's own clock is stopped from the start
  std::uint64_t drawnFrame = ~0ull;  // touch play draws a frame once
  bool fixedSize = false;            // the autoplay keeps the desktop's 1500 x 1000
  bool paused = false;
  bool sceneJustBuilt = false;
  bool firstFrameTold = false;
  double lastMs = 0;
};

WebGame* game = nullptr;

Vec2 pageSize() {
  float s[2] = {1500, 1000};
  fizz_js_size(s);
  return {s[0], s[1]};
}

void frame() {
  WebGame& g = *game;
  const double now = emscripten_get_now();
  float dt = static_cast<float>((now - g.lastMs) / 1000.0);
  g.lastMs = now;
  if (g.paused) return;
  if (!g.fixedSize) g.engine->setWindowSize(pageSize());
  if (g.show) {
    if (!g.show->stepFrame()) {
      if (!g.show->error().empty()) Log::warn("the autoplay's show stopped: " + g.show->error());
      g.show.reset();  // the game goes on live from here
      g.showSession.reset();
    }
  } else if (!g.driver && !g.touchPlay) {
    g.engine->step(std::min(std::max(dt, 0.0f), FrameTime::kMaxPlayFrame));
  }
  // The list of a frame that ended in a scene load shows the scene before:
  // the canvas keeps the frame before instead.
  if (g.sceneJustBuilt) {
    g.sceneJustBuilt = false;
    return;
  }
  if (g.touchPlay && g.drawnFrame == g.engine->time().frameCount) return;
  g.drawnFrame = g.engine->time().frameCount;
  g.presenter.present(g.engine->drawList());
  if (!g.firstFrameTold) {
    g.firstFrameTold = true;
    fizz_js_note(kFirstFrame, g.engine->sceneName().c_str());
  }
  if (g.settings) g.mirror.sync();
}

void note(int kind, const std::string& line) {
  std::printf("%s\n", line.c_str());
  fizz_js_note(kind, line.c_str());
}

constexpr const char* kShowFile = "/tmp/autoplay-show.json";
constexpr const char* kTouchFile = "/tmp/touch-play.json";
constexpr const char* kTouchHeaderFile = "/tmp/touch-play-header.json";

// The bot plays from "Main Menu" at once, as the desktop's autoplay does
// with the same seed, frame time and screen, recorded; true when the page
// can then show the recording at play speed (the bot's run itself is not
// drawn: it plays the whole game within one call). Without `keepShots` the
// bot still waits in each scene as for its picture (so it plays as the
// desktop's autoplay with pictures does) but keeps none.
bool autoplay(WebGame& g, const std::string& choice, bool keepShots) {
  Session session(*g.engine);
  std::string why;
  const bool recorded = session.startRecording(kShowFile, why);
  if (!recorded) Log::warn("the autoplay is not recorded for the show: " + why);
  const std::string every = keepShots ? query("hashEvery") : "";
  session.setHashEvery(every.empty() ? 0 : std::atoi(every.c_str()), [](const std::string& l) { note(kHashLine, l); });
  if (why = session.apply({{"op", "loadNow"}, {"scene", kStartScene}}); !why.empty()) {
    note(kFailed, "autoplay: FAILED: cannot start: " + why);
    return false;
  }
  BotOptions bo;
  const std::string until = query("until");
  bo.until = until;
  if (!choice.empty()) bo.choices.push_back(choice);
  bo.print = [](const std::string& l) { note(kLogLine, l); };
  bo.sceneShown = [&](const std::string& scene, int index) {
    if (!keepShots) return;
    g.presenter.present(g.engine->drawList());
    fizz_js_keep_shot(scene.c_str(), index);
  };
  Bot bot(session, bo);
  Bot::Result r = Bot::Result::Failed;
  try {
    r = bot.run();
  } catch (const std::exception& e) {  // the page would only see a number
    session.stopRecording();
    note(kFailed, std::string("autoplay: FAILED: ") + e.what());
    return false;
  }
  session.stopRecording();
  const bool ok = r == Bot::Result::Reached || (r == Bot::Result::Finished && until.empty());
  note(ok ? kDone : kFailed, std::string("autoplay: ") + (ok ? "" : "FAILED: ") + bot.reason() + " (" +
                                 std::to_string(bot.steps()) + " steps)");
  return recorded;
}

// Shows the bot's recorded play (`?autoplay=...&show=0` goes live at once).
void startShow(WebGame& g) {
  if (query("show") == "0") return;
  g.showSession = std::make_unique<Session>(*g.engine);
  g.show = std::make_unique<Replayer>(*g.showSession);
  if (!g.show->open(kShowFile)) {
    Log::warn("the autoplay's show cannot start: " + g.show->error());
    g.show.reset();
    g.showSession.reset();
  }
}

// A recording the page wrote itself ("" when there is none yet).
std::string readRecording(const char* path) {
  constexpr std::size_t kMaxRecordingBytes = 64u << 20;  // a whole game is about 0.2 MB
  std::string text, why;
  if (!readTextFile(path, text, why, kMaxRecordingBytes)) text.clear();
  return text;
}

// ?touchplay=: one entry of the bot's recording that is not a touch. The
// header starts a new process as a replay of the recording would (and the
// touches' own recording); an operation or a run of frames is applied as a
// replay applies it, at the frame the entry names. A press, move, release or
// key is refused: those come only through the page's handlers.
std::string touchEntry(WebGame& g, const std::string& line) {
  nlohmann::json e;
  if (std::string why; !parseJsonInput(line, e, why, kMaxLineJsonDepth)) return why;
  if (!e.is_object()) return "not a JSON object";
  if (e.contains("recording")) {
    if (std::FILE* f = std::fopen(kTouchHeaderFile, "wb")) {
      std::fputs((line + "\n").c_str(), f);
      std::fclose(f);
    }
    g.touchSession = std::make_unique<Session>(*g.engine);
    Replayer header(*g.touchSession);
    if (!header.open(kTouchHeaderFile)) return header.error();
    const std::string every = query("hashEvery");
    g.touchSession->setHashEvery(std::atoi(every.c_str()), [](const std::string& l) { note(kHashLine, "touch " + l); });
    std::string why;
    g.touchSession->startRecording(kTouchFile, why);
    g.touchesTaken = 0;
    return why;
  }
  if (e.contains("input")) {
    const std::string input = e["input"].is_string() ? e["input"].get<std::string>() : "strange";
    return "a " + input + " entry: presses, moves, releases and keys come from the page's own handlers";
  }
  if (!g.touchSession) return "the recording's header comes first";
  Session& s = *g.touchSession;
  const std::uint64_t frame = e.at("frame").get<std::uint64_t>();
  if (frame != g.engine->time().frameCount + 1)
    return "entry for frame " + std::to_string(frame) + ", but the game is before frame " +
           std::to_string(g.engine->time().frameCount + 1);
  if (e.contains("op")) return s.apply(e["op"]);
  if (e.contains("frames")) {
    const float dt = e.at("dt").get<float>();
    for (auto n = e.at("frames").get<std::uint64_t>(); n > 0; --n) s.step(dt);
    return "";
  }
  return "an entry needs \"frames\" or \"op\"";
}

}  // namespace
}  // namespace fizz

extern "C" {

EMSCRIPTEN_KEEPALIVE void fizz_web_pointer(int kind, float x, float y) {
  if (!fizz::game || fizz::game->paused || fizz::game->driver || fizz::game->show) return;
  if (fizz::game->touchPlay && !fizz::game->touchSession) return;  // before the play's start
  if (fizz::Session* s = fizz::game->touchSession.get()) {
    ++fizz::game->touchesTaken;
    if (kind == 0)
      s->pointerDown({x, y});
    else if (kind == 1)
      s->pointerMove({x, y});
    else
      s->pointerUp({x, y});
    return;
  }
  fizz::Input& in = fizz::game->engine->input();
  if (kind == 0)
    in.pointerDown({x, y});
  else if (kind == 1)
    in.pointerMove({x, y});
  else
    in.pointerUp({x, y});
}

EMSCRIPTEN_KEEPALIVE void fizz_web_back() {
  if (!fizz::game || fizz::game->paused || fizz::game->driver || fizz::game->show) return;
  if (fizz::game->touchPlay && !fizz::game->touchSession) return;
  if (fizz::Session* s = fizz::game->touchSession.get()) {
    ++fizz::game->touchesTaken;
    s->backKey();
  } else {
    fizz::game->engine->input().backKey();
  }
}

EMSCRIPTEN_KEEPALIVE void fizz_web_digit(int digit) {
  if (!fizz::game || fizz::game->paused || fizz::game->driver || fizz::game->show) return;
  if (fizz::game->touchPlay && !fizz::game->touchSession) return;
  if (fizz::Session* s = fizz::game->touchSession.get()) {
    ++fizz::game->touchesTaken;
    s->digitKey(digit);
  } else {
    fizz::game->engine->input().digitKey(digit);
  }
}

// ?touchplay=: the bot's recording (0) or what the touches made of it (1; its
// recording ends then), one entry a line.
EMSCRIPTEN_KEEPALIVE const char* fizz_web_recording(int which) {
  static std::string text;
  if (which == 1 && fizz::game && fizz::game->touchSession) fizz::game->touchSession->stopRecording();
  text = fizz::readRecording(which == 1 ? fizz::kTouchFile : fizz::kShowFile);
  return text.c_str();
}

// ?touchplay=: applies one entry of the bot's recording that is not a touch
// (touchEntry). Replies {"ok":..,"error":..,"touches":N,"scene":S}: the
// presses, moves, releases and keys the page's handlers passed on so far,
// and the scene shown.
EMSCRIPTEN_KEEPALIVE const char* fizz_web_touch_entry(const char* line) {
  static std::string reply;
  if (!fizz::game || !fizz::game->engine) return "{\"ok\":false,\"error\":\"the game has not started\"}";
  fizz::WebGame& g = *fizz::game;
  std::string why;
  try {
    why = fizz::touchEntry(g, line ? line : "");
  } catch (const std::exception& e) {  // a damaged entry, or an exception from the game
    why = e.what();
  }
  nlohmann::json r = {{"ok", why.empty()}, {"touches", g.touchesTaken}, {"scene", g.engine->sceneName()}};
  if (!why.empty()) r["error"] = why;
  reply = r.dump();
  return reply.c_str();
}

EMSCRIPTEN_KEEPALIVE void fizz_web_paused(int paused) {
  if (!fizz::game || fizz::game->paused == (paused != 0)) return;
  fizz::game->paused = paused != 0;
  fizz::game->engine->audio().setPaused(fizz::game->paused);
  if (fizz::game->paused && fizz::game->engine->input().pointerHeld())
    fizz::game->engine->input().pointerUp(fizz::game->engine->input().pointerPosition());
  fizz::game->lastMs = emscripten_get_now();  // the time away is not a frame
}

// The scene on screen (the page's tests read it).
EMSCRIPTEN_KEEPALIVE const char* fizz_web_scene() {
  static std::string name;
  name = fizz::game && fizz::game->engine ? fizz::game->engine->sceneName() : "";
  return name.c_str();
}

// One driver command line in, its reply line out. The first command stops
// the game's own clock: from then on only the driver steps frames.
EMSCRIPTEN_KEEPALIVE const char* fizz_web_driver(const char* line) {
  static std::string reply;
  if (!fizz::game) return "{\"ok\":false,\"error\":\"the game has not started\"}";
  fizz::WebGame& g = *fizz::game;
  g.show.reset();  // the driver takes over from a show too
  g.showSession.reset();
  if (!g.driver) {
    fizz::DriverOptions o;
    o.startScene = fizz::kStartScene;
    g.driver = std::make_unique<fizz::Driver>(
        *g.engine, [](const std::string& l) { fizz::note(fizz::kHashLine, l); }, o);
  }
  reply = g.driver->handle(line ? line : "");
  return reply.c_str();
}
}

int main() {
  using namespace fizz;
  registerGameScripts();
  fizz_js_init();
  static WebGame g;
  game = &g;
  bool bot = false, touchPlay = false;
  std::string choice = query("autoplay", &bot);
  if (!bot) choice = query("touchplay", &touchPlay);
  bot = bot || touchPlay;
  EngineConfig cfg;
  cfg.dataDirs = {kWebDataDir};
  cfg.audio = &g.audio;
  if (bot) {
    // The services' recording stand-ins too, as the desktop's autoplay has.
    // As the desktop's autoplay: seed 1 (or ?seed=), settings in memory, 1500 x 1000.
    const std::string seed = query("seed");
    cfg.seed = seed.empty() ? 1 : std::strtoull(seed.c_str(), nullptr, 10);
    g.fixedSize = true;
  } else {
    cfg.services = &g.services;
    g.mirror.restore();
    g.settings = std::make_unique<Settings>(WebSettingsMirror::kFolder);
    cfg.settings = g.settings.get();
    const auto ticks = static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    cfg.seed = (ticks ^ (ticks >> 29)) % 2147483647 + 1;
    cfg.windowSize = pageSize();
  }
  g.engine = std::make_unique<Engine>(cfg);
  g.engine->onSceneLoaded = [](const std::string& name) {
    game->sceneJustBuilt = true;
    if (game->touchSession) note(kTouchScene, name);  // the scenes the touches led to
  };
  if (!g.engine->loadProject()) {
    note(kFailed, "fizzworks: no scene list (scenes/project.json) in the page's data");
    return 1;
  }
  if (touchPlay) {
    // The bot's play, recorded; the test then plays it by touch.
    g.touchPlay = true;
    autoplay(g, choice, false);
    g.sceneJustBuilt = false;
  } else if (bot) {
    if (autoplay(g, choice, true)) startShow(g);
    g.sceneJustBuilt = false;
  } else if (!g.engine->loadSceneNow(kStartScene)) {
    note(kFailed, std::string("fizzworks: cannot load the scene \"") + kStartScene + "\"");
    return 1;
  }
  g.lastMs = emscripten_get_now();
  emscripten_set_main_loop(frame, 0, false);
  return 0;
}
