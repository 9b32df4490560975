// fizzworks in a web page. The page's script starts the module once the
// pictures it needs are known; main() builds the engine on the browser
// backend and hands the browser a frame callback. Modes, from the page's
// address: play (the default), `?autoplay=<flavour>` (the playthrough bot
// plays in the page, a picture of every scene kept for the tests), and the
// driver, entered by the first call of the page's fizzDriver(line).
#include <emscripten.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>

#include "automation/bot.h"
#include "automation/driver.h"
#include "automation/recorder.h"
#include "game.h"
#include "platform/app_identity.h"
#include "platform/draw_list.h"
#include "platform/engine.h"
#include "platform/frame_time.h"
#include "platform/log.h"
#include "platform/settings.h"
#include "platform/web/web_backend.h"

extern "C" {
void fizz_js_init();
void fizz_js_size(float* out);
char* fizz_js_query(const char* name);
void fizz_js_note(int kind, const char* text);
void fizz_js_keep_shot(const char* scene, int index);
}

namespace fizz {
namespace {

enum NoteKind { kLogLine = 0, kHashLine = 1, kDone = 2, kFailed = 3, kFirstFrame = 4 };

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
  bool fixedSize = false;  // the autoplay keeps the desktop's 1500 x 1000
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
  } else if (!g.driver) {
    g.engine->step(std::min(std::max(dt, 0.0f), FrameTime::kMaxPlayFrame));
  }
  // The list of a frame that ended in a scene load shows the scene before:
  // the canvas keeps the frame before instead.
  if (g.sceneJustBuilt) {
    g.sceneJustBuilt = false;
    return;
  }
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

// The bot plays from "Main Menu" at once, as the desktop's autoplay does
// with the same seed, frame time and screen, recorded; true when the page
// can then show the recording at play speed (the bot's run itself is not
// drawn: it plays the whole game within one call).
bool autoplay(WebGame& g, const std::string& choice) {
  Session session(*g.engine);
  std::string why;
  const bool recorded = session.startRecording(kShowFile, why);
  if (!recorded) Log::warn("the autoplay is not recorded for the show: " + why);
  const std::string every = query("hashEvery");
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

}  // namespace
}  // namespace fizz

extern "C" {

EMSCRIPTEN_KEEPALIVE void fizz_web_pointer(int kind, float x, float y) {
  if (!fizz::game || fizz::game->paused || fizz::game->driver || fizz::game->show) return;
  fizz::Input& in = fizz::game->engine->input();
  if (kind == 0)
    in.pointerDown({x, y});
  else if (kind == 1)
    in.pointerMove({x, y});
  else
    in.pointerUp({x, y});
}

EMSCRIPTEN_KEEPALIVE void fizz_web_back() {
  if (fizz::game && !fizz::game->paused && !fizz::game->driver && !fizz::game->show)
    fizz::game->engine->input().backKey();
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
    g.driver = std::make_unique<fizz::Driver>(*g.engine, [](const std::string& l) { fizz::note(fizz::kHashLine, l); }, o);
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
  bool bot = false;
  const std::string choice = query("autoplay", &bot);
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
  g.engine->onSceneLoaded = [](const std::string&) { game->sceneJustBuilt = true; };
  if (!g.engine->loadProject()) {
    note(kFailed, "fizzworks: no scene list (scenes/project.json) in the page's data");
    return 1;
  }
  if (bot) {
    if (autoplay(g, choice)) startShow(g);
    g.sceneJustBuilt = false;
  } else if (!g.engine->loadSceneNow(kStartScene)) {
    note(kFailed, std::string("fizzworks: cannot load the scene \"") + kStartScene + "\"");
    return 1;
  }
  g.lastMs = emscripten_get_now();
  emscripten_set_main_loop(frame, 0, false);
  return 0;
}
