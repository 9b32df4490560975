// The browser backend's C++ side; every call into the page is one of the
// functions of library_fizz.js.
#include "backends/web/web_backend.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>

#include "engine/app_identity.h"
#include "engine/backend/draw_list.h"
#include "engine/log.h"

extern "C" {
void fizz_js_begin(float width, float height, float vx, float vy, float vw, float vh, float r, float g, float b,
                   const float* rects, int rectCount);
int fizz_js_take_full_redraw();
void fizz_js_name_art(std::uint32_t id, const char* url);
int fizz_js_quad(std::uint32_t art, const float* corners, float u0, float v0, float u1, float v1, float pixelWidth,
                 float pixelHeight, float r, float g, float b, float a);
void fizz_js_text_measure(const char* text, int length, float pixels, int bold, float width, float* out);
void fizz_js_text(const char* text, int length, const float* corners, float pixels, int align, int bold, float r,
                  float g, float b, float a);
int fizz_js_end();
void fizz_js_preload_sounds(const char* urls);
void fizz_js_sound(double source, const char* url, int action, int loop, float volume);
void fizz_js_pause_sound(int paused);
void fizz_js_open_url(const char* url);
int fizz_js_online();
void fizz_js_leave();
char* fizz_js_storage_get(const char* key);
void fizz_js_storage_set(const char* key, const char* value);
}

namespace fizz {

std::string webUrlOf(const std::string& dataPath) {
  const std::string prefix = std::string(kWebDataDir) + "/";
  return dataPath.rfind(prefix, 0) == 0 ? dataPath.substr(prefix.size()) : dataPath;
}

namespace {
bool sameItem(const DrawItem& a, const DrawItem& b) {
  if (a.kind != b.kind || a.art != b.art || !(a.color == b.color) || a.uv0.x != b.uv0.x || a.uv0.y != b.uv0.y ||
      a.uv1.x != b.uv1.x || a.uv1.y != b.uv1.y || a.pixelSize.x != b.pixelSize.x || a.pixelSize.y != b.pixelSize.y ||
      a.fontPixels != b.fontPixels || a.align != b.align || a.bold != b.bold || a.textLength != b.textLength)
    return false;
  for (int i = 0; i < 4; ++i)
    if (a.corners[i].x != b.corners[i].x || a.corners[i].y != b.corners[i].y) return false;
  return true;
}

WebPresenter::Box cornersBox(const DrawItem& item) {
  WebPresenter::Box b{item.corners[0].x, item.corners[0].y, item.corners[0].x, item.corners[0].y};
  for (const Vec2& c : item.corners) {
    b.x0 = std::min(b.x0, c.x);
    b.y0 = std::min(b.y0, c.y);
    b.x1 = std::max(b.x1, c.x);
    b.y1 = std::max(b.y1, c.y);
  }
  return b;
}

WebPresenter::Box unite(const WebPresenter::Box& a, const WebPresenter::Box& b) {
  return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

float area(const WebPresenter::Box& b) { return b.empty() ? 0 : (b.x1 - b.x0) * (b.y1 - b.y0); }

constexpr std::size_t kMaxDamageRects = 8;  // more are drawn as the one box round them
}  // namespace

// What an item's drawing may cover: its corners (and a pixel of smoothed
// edge); a text's wrapped block, which may be taller or wider than its box.
WebPresenter::Box WebPresenter::boxOf(const DrawItem& item, std::string_view text) const {
  Box b = cornersBox(item);
  if (item.kind == DrawItem::Kind::Text && !text.empty() && item.fontPixels >= 1) {
    float m[2] = {1, 0};
    fizz_js_text_measure(text.data(), static_cast<int>(text.size()), item.fontPixels, item.bold ? 1 : 0,
                         b.x1 - b.x0, m);
    const float px = std::round(item.fontPixels);
    const float half = std::max(b.y1 - b.y0, m[0] * std::ceil(px * 1.164f)) / 2 + px * 0.25f;
    const float cy = (b.y0 + b.y1) / 2, w = std::max(b.x1 - b.x0, m[1]) + px * 0.25f;
    b.y0 = cy - half;
    b.y1 = cy + half;
    if (item.align == TextAlign::Left) {
      b.x1 = b.x0 + w;
    } else if (item.align == TextAlign::Right) {
      b.x0 = b.x1 - w;
    } else {
      const float cx = (b.x0 + b.x1) / 2;
      b.x0 = cx - w / 2;
      b.x1 = cx + w / 2;
    }
  }
  return {std::floor(b.x0) - 2, std::floor(b.y0) - 2, std::ceil(b.x1) + 2, std::ceil(b.y1) + 2};
}

// Adds a rectangle to redraw, joined with one it overlaps (or nearly does).
void WebPresenter::damage(Box b) {
  b = {std::max(b.x0, 0.0f), std::max(b.y0, 0.0f), std::min(b.x1, lastWindow_.x), std::min(b.y1, lastWindow_.y)};
  if (b.empty() || full_) return;
  for (bool joined = true; joined;) {
    joined = false;
    for (std::size_t i = 0; i < damage_.size(); ++i) {
      const Box& d = damage_[i];
      const Box near{d.x0 - 16, d.y0 - 16, d.x1 + 16, d.y1 + 16};
      if (!near.touches(b)) continue;
      b = unite(b, d);
      damage_.erase(damage_.begin() + static_cast<std::ptrdiff_t>(i));
      joined = true;
      break;
    }
  }
  damage_.push_back(b);
  if (damage_.size() > kMaxDamageRects) {
    Box all = damage_[0];
    for (const Box& d : damage_) all = unite(all, d);
    damage_.assign(1, all);
  }
  float covered = 0;
  for (const Box& d : damage_) covered += area(d);
  if (covered > 0.6f * lastWindow_.x * lastWindow_.y) full_ = true;  // one clear is cheaper then
}

void WebPresenter::present(const DrawList& list) {
  const Viewport& vp = list.viewport;
  full_ = !drawnOnce_ || list.windowSize.x != lastWindow_.x || list.windowSize.y != lastWindow_.y ||
          vp.x != lastViewport_.x || vp.y != lastViewport_.y || vp.width != lastViewport_.width ||
          vp.height != lastViewport_.height || !(list.clearColor == lastClear_);
  if (fizz_js_take_full_redraw()) full_ = true;
  drawnOnce_ = true;
  lastWindow_ = list.windowSize;
  lastViewport_ = vp;
  lastClear_ = list.clearColor;
  damage_.clear();

  now_.resize(list.items.size());
  for (std::size_t i = 0; i < list.items.size(); ++i) {
    const DrawItem& item = list.items[i];
    Drawn& d = now_[i];
    const std::string_view text = item.kind == DrawItem::Kind::Text ? list.textOf(item) : std::string_view();
    d.item = item;
    d.textHash = text.empty() ? 0 : std::hash<std::string_view>{}(text);
    d.incomplete = false;
    const Drawn* was = i < last_.size() ? &last_[i] : nullptr;
    if (was && !was->incomplete && d.textHash == was->textHash && sameItem(was->item, item)) {
      d.box = was->box;
      continue;
    }
    d.box = boxOf(item, text);
    damage(d.box);
    if (was) damage(was->box);
  }
  for (std::size_t i = list.items.size(); i < last_.size(); ++i) damage(last_[i].box);
  std::swap(last_, now_);
  if (!full_ && damage_.empty()) {
    missing_ = 0;
    return;  // nothing changed: the canvas shows this frame already
  }

  rects_.clear();
  if (!full_)
    for (const Box& b : damage_) rects_.insert(rects_.end(), {b.x0, b.y0, b.x1, b.y1});
  fizz_js_begin(list.windowSize.x, list.windowSize.y, vp.x, vp.y, vp.width, vp.height, list.clearColor.r,
                list.clearColor.g, list.clearColor.b, rects_.data(), full_ ? 0 : static_cast<int>(damage_.size()));
  float corners[8];
  for (std::size_t i = 0; i < list.items.size(); ++i) {
    const DrawItem& item = list.items[i];
    Drawn& d = last_[i];
    if (!full_ && std::none_of(damage_.begin(), damage_.end(), [&](const Box& b) { return b.touches(d.box); }))
      continue;
    for (int k = 0; k < 4; ++k) {
      corners[2 * k] = item.corners[k].x;
      corners[2 * k + 1] = item.corners[k].y;
    }
    const Color& c = item.color;
    if (item.kind == DrawItem::Kind::Text) {
      const std::string_view text = list.textOf(item);
      fizz_js_text(text.data(), static_cast<int>(text.size()), corners, item.fontPixels, static_cast<int>(item.align),
                   item.bold ? 1 : 0, c.r, c.g, c.b, c.a);
      continue;
    }
    const std::uint32_t art = item.kind == DrawItem::Kind::Quad ? item.art : 0;
    if (art) {
      if (named_.size() <= art) named_.resize(art + 1, false);
      if (!named_[art]) {
        named_[art] = true;
        fizz_js_name_art(art, ("assets/" + ArtTable::path(art)).c_str());
      }
    }
    d.incomplete = fizz_js_quad(art, corners, item.uv0.x, item.uv0.y, item.uv1.x, item.uv1.y, item.pixelSize.x,
                                item.pixelSize.y, c.r, c.g, c.b, c.a) == 0;
  }
  missing_ = fizz_js_end();
}

bool WebPresenter::screenshot(const std::string&, std::string& error) {
  error = "in the browser the page keeps its pictures (window.fizzShots)";
  return false;
}

namespace {
enum SoundAction { kPlay = 0, kStop = 1, kOnce = 2 };
double sourceId(const SoundSource& s) { return static_cast<double>(reinterpret_cast<std::uintptr_t>(&s)); }
std::string clipUrl(const SoundClip& clip) {
  const ClipRegistry::Info* info = ClipRegistry::find(clip.name);
  return info ? webUrlOf(info->file) : std::string();
}
}  // namespace

void WebAudio::play(SoundSource& source) {
  NullAudio::play(source);
  const std::string url = clipUrl(source.clip);
  if (url.empty() || silent_) return;
  fizz_js_sound(sourceId(source), url.c_str(), kPlay, source.loop ? 1 : 0, source.volume);
}

void WebAudio::stop(SoundSource& source) {
  NullAudio::stop(source);
  fizz_js_sound(sourceId(source), "", kStop, 0, 0);
}

void WebAudio::playOnce(SoundSource& source, const SoundClip& clip, float volumeScale) {
  NullAudio::playOnce(source, clip, volumeScale);
  const std::string url = clipUrl(clip);
  if (url.empty() || silent_) return;
  fizz_js_sound(sourceId(source), url.c_str(), kOnce, 0, source.volume * volumeScale);
}

void WebAudio::release(SoundSource& source) {
  NullAudio::release(source);
  fizz_js_sound(sourceId(source), "", kStop, 0, 0);
}

void WebAudio::update(float dt) {
  NullAudio::update(dt);
  takeEvents();  // nobody reads them here; keep the list from growing
}

void WebAudio::setPaused(bool paused) { fizz_js_pause_sound(paused ? 1 : 0); }

void WebAudio::decodeAllClips() {
  std::string urls;
  for (const std::string& name : ClipRegistry::names())
    if (const ClipRegistry::Info* info = ClipRegistry::find(name)) urls += webUrlOf(info->file) + "\n";
  fizz_js_preload_sounds(urls.c_str());
}

void WebServices::openUrl(const std::string& url) {
  // Only web links leave the page.
  if (url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0)
    fizz_js_open_url(url.c_str());
  else
    Log::warn("not opening \"" + url + "\": not a web link");
}

void WebServices::quit() { fizz_js_leave(); }

bool WebServices::internetReachable() const { return fizz_js_online() != 0; }

std::string WebSettingsMirror::storageKey() { return appIdentity().name + "/settings.json"; }

void WebSettingsMirror::restore() {
  std::error_code ec;
  std::filesystem::create_directories(kFolder, ec);
  char* stored = fizz_js_storage_get(storageKey().c_str());
  if (!stored) return;
  last_ = stored;
  std::free(stored);
  std::ofstream(std::string(kFolder) + "/settings.json", std::ios::binary) << last_;
}

void WebSettingsMirror::sync(const Settings& settings) {
  if (synced_ && settings.all() == lastValues_) return;
  synced_ = true;
  lastValues_ = settings.all();
  // A stored file the engine found damaged and set aside is kept in storage
  // too, under a key of its own (the folder is gone with the page).
  if (!asideKept_) {
    asideKept_ = true;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(kFolder, ec)) {
      if (e.path().filename().string().rfind("settings.json.damaged", 0) != 0) continue;
      std::ifstream aside(e.path(), std::ios::binary);
      std::ostringstream text;
      text << aside.rdbuf();
      fizz_js_storage_set(damagedKey().c_str(), text.str().c_str());
    }
  }
  std::ifstream in(std::string(kFolder) + "/settings.json", std::ios::binary);
  if (!in) return;
  std::ostringstream text;
  text << in.rdbuf();
  if (text.str() == last_) return;
  last_ = text.str();
  fizz_js_storage_set(storageKey().c_str(), last_.c_str());
}

}  // namespace fizz
