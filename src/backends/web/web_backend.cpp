// The browser backend's C++ side; every call into the page is one of the
// functions of library_fizz.js.
#include "backends/web/web_backend.h"

#include <emscripten.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/app_identity.h"
#include "engine/backend/draw_list.h"
#include "engine/log.h"

extern "C" {
void fizz_js_begin(float width, float height, float vx, float vy, float vw, float vh, float r, float g, float b);
void fizz_js_name_art(std::uint32_t id, const char* url);
void fizz_js_quad(std::uint32_t art, const float* corners, float u0, float v0, float u1, float v1, float r, float g,
                  float b, float a);
// Takes a length because the text comes from a string_view, which need not end in a zero byte.
void fizz_js_text(const char* text, int length, const float* corners, float pixels, int align, int bold, float r,
                  float g, float b, float a);
void fizz_js_end();
void fizz_js_sound(double source, const char* url, int action, int loop, float volume);
void fizz_js_pause_sound(int paused);
void fizz_js_open_url(const char* url);
int fizz_js_online();
void fizz_js_restart();
// The result is null when nothing is stored; otherwise it is a heap buffer the caller must release
// with free(), as restore() does.
char* fizz_js_storage_get(const char* key);
void fizz_js_storage_set(const char* key, const char* value);
}

namespace fizz {

// "/data/assets/a.svg" gives "assets/a.svg". The prefix includes the slash, so "/database/a.svg"
// is left as it is, like any other path outside the folder.
std::string webUrlOf(const std::string& dataPath) {
  const std::string prefix = std::string(kWebDataDir) + "/";
  return dataPath.rfind(prefix, 0) == 0 ? dataPath.substr(prefix.size()) : dataPath;
}

// Sends one frame: begin, the items in list order so that later ones are drawn over earlier ones,
// then end.
void WebPresenter::present(const DrawList& list) {
  const Viewport& vp = list.viewport;
  fizz_js_begin(list.windowSize.x, list.windowSize.y, vp.x, vp.y, vp.width, vp.height, list.clearColor.r,
                list.clearColor.g, list.clearColor.b);
  // Four x, y pairs, refilled for each item; the page has to read them during the call, as the
  // next item overwrites them.
  float corners[8];
  for (const DrawItem& item : list.items) {
    for (int i = 0; i < 4; ++i) {
      corners[2 * i] = item.corners[i].x;
      corners[2 * i + 1] = item.corners[i].y;
    }
    const Color& c = item.color;
    if (item.kind == DrawItem::Kind::Text) {
      const std::string_view text = list.textOf(item);
      fizz_js_text(text.data(), static_cast<int>(text.size()), corners, item.fontPixels, static_cast<int>(item.align),
                   item.bold ? 1 : 0, c.r, c.g, c.b, c.a);
      continue;
    }
    // Id 0 means no picture, so no URL is named for it and the quad carries only its colour.
    const std::uint32_t art = item.kind == DrawItem::Kind::Quad ? item.art : 0;
    if (art) {
      if (named_.size() <= art) named_.resize(art + 1, false);
      // The URL crosses to the page once, before the first quad that uses the id; later quads send
      // the number alone. This relies on an id keeping its path for the presenter's lifetime.
      if (!named_[art]) {
        named_[art] = true;
        fizz_js_name_art(art, ("assets/" + ArtTable::path(art)).c_str());
      }
    }
    fizz_js_quad(art, corners, item.uv0.x, item.uv0.y, item.uv1.x, item.uv1.y, c.r, c.g, c.b, c.a);
  }
  fizz_js_end();
}

bool WebPresenter::screenshot(const std::string&, std::string& error) {
  error = "in the browser the page keeps its pictures (window.fizzShots)";
  return false;
}

namespace {
// These numbers are the action argument of fizz_js_sound, so the page's script must use the same
// values.
enum SoundAction { kPlay = 0, kStop = 1, kOnce = 2 };
// The source's address is its id, passed as a double because that is JavaScript's number type;
// integers up to 2^53 survive it exactly. The source must not move while it sounds.
double sourceId(const SoundSource& s) { return static_cast<double>(reinterpret_cast<std::uintptr_t>(&s)); }
// A clip that is not registered gives an empty URL, and play() and playOnce() then make no call
// into the page.
std::string clipUrl(const SoundClip& clip) {
  const ClipRegistry::Info* info = ClipRegistry::find(clip.name);
  return info ? webUrlOf(info->file) : std::string();
}
}  // namespace

// The base class runs first and keeps the game's own timing of the clip, so the game's logic does
// not depend on whether the browser plays anything.
void WebAudio::play(SoundSource& source) {
  NullAudio::play(source);
  const std::string url = clipUrl(source.clip);
  if (!url.empty()) fizz_js_sound(sourceId(source), url.c_str(), kPlay, source.loop ? 1 : 0, source.volume);
}

void WebAudio::stop(SoundSource& source) {
  NullAudio::stop(source);
  fizz_js_sound(sourceId(source), "", kStop, 0, 0);
}

// The scale multiplies the source's own volume: 0.5 at a scale of 0.4 plays at 0.2. A one-shot
// never loops, whatever the source says.
void WebAudio::playOnce(SoundSource& source, const SoundClip& clip, float volumeScale) {
  NullAudio::playOnce(source, clip, volumeScale);
  const std::string url = clipUrl(clip);
  if (!url.empty()) fizz_js_sound(sourceId(source), url.c_str(), kOnce, 0, source.volume * volumeScale);
}

// The page is told to stop as well, so a looping sound does not outlive its source, whose address
// serves as the id.
void WebAudio::release(SoundSource& source) {
  NullAudio::release(source);
  fizz_js_sound(sourceId(source), "", kStop, 0, 0);
}

void WebAudio::update(float dt) {
  NullAudio::update(dt);
  takeEvents();  // nobody reads them here; keep the list from growing
}

void WebAudio::setPaused(bool paused) { fizz_js_pause_sound(paused ? 1 : 0); }

void WebServices::openUrl(const std::string& url) {
  // Only web links leave the page.
  if (url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0)
    fizz_js_open_url(url.c_str());
  else
    Log::warn("not opening \"" + url + "\": not a web link");
}

void WebServices::quit() { fizz_js_restart(); }

bool WebServices::internetReachable() const { return fizz_js_online() != 0; }

std::string WebSettingsMirror::storageKey() { return appIdentity().name + "/settings.json"; }

// Has to run before the engine reads its settings. It also creates the folder, which is needed
// even when nothing is stored.
void WebSettingsMirror::restore() {
  std::error_code ec;
  std::filesystem::create_directories(kFolder, ec);
  char* stored = fizz_js_storage_get(storageKey().c_str());
  if (!stored) return;
  // Remembered as the stored state, so the first sync() does not write the same text straight
  // back.
  last_ = stored;
  std::free(stored);
  std::ofstream(std::string(kFolder) + "/settings.json", std::ios::binary) << last_;
}

void WebSettingsMirror::sync() {
  // A stored file the engine found damaged and set aside is kept in storage
  // too, under a key of its own (the folder is gone with the page).
  if (!asideKept_) {
    // Set before the scan, so the folder is searched in the first sync() only; that call must
    // therefore come after the engine has read the settings and set a damaged file aside.
    asideKept_ = true;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(kFolder, ec)) {
      // Matches by prefix, so a name with something added after "damaged" is found too.
      if (e.path().filename().string().rfind("settings.json.damaged", 0) != 0) continue;
      std::ifstream aside(e.path(), std::ios::binary);
      std::ostringstream text;
      text << aside.rdbuf();
      fizz_js_storage_set(damagedKey().c_str(), text.str().c_str());
    }
  }
  std::ifstream in(std::string(kFolder) + "/settings.json", std::ios::binary);
  // With no settings file yet, storage keeps what it holds instead of being overwritten with an
  // empty text.
  if (!in) return;
  std::ostringstream text;
  text << in.rdbuf();
  // Compares the whole content, not a file time, so calling this often costs a read but no storage
  // write while nothing has changed.
  if (text.str() == last_) return;
  last_ = text.str();
  fizz_js_storage_set(storageKey().c_str(), last_.c_str());
}

}  // namespace fizz
