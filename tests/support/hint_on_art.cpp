/*
 * Checks a hint's fingertip against the frame's draw list and the alpha of the pictures in it, and
 * gathers what fails over a play. HintArtWatch::attach puts a script into the scene whose late
 * frame calls observe, which follows Indicator::last. A new placement first goes through
 * checkPress, a hit test in its first frames, and once settled through checkHintOnArt, whose
 * result is stored under the placement's start key. problems() turns the stored state into
 * messages at the end. Without FIZZ_HINT_ART_RASTER the masks stay empty and count as opaque, so
 * hintArtAvailable should be asked first.
 */
#include "support/hint_on_art.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unordered_map>

#include "engine/camera.h"
#include "engine/backend/draw_list.h"
#include "engine/object.h"
#include "engine/particles.h"
#include "engine/sprite.h"
#include "engine/ui.h"
#include "engine/script.h"

#ifdef FIZZ_HINT_ART_RASTER
#include <SDL.h>

#include "backends/sdl/svg_raster.h"
#endif

namespace fizz::test {

namespace {

// A picture's alpha at its natural size (100 px a unit), read once per run.
struct Mask {
  int w = 0, h = 0;
  std::vector<unsigned char> alpha;  // rows top to bottom
  float at(float u, float v) const {  // u, v in 0..1 from the bottom left
    if (w == 0) return 1;            // unreadable: count the whole quad
    const int x = std::clamp(static_cast<int>(u * static_cast<float>(w)), 0, w - 1);
    // v runs upwards but the rows run down, hence 1 - v. The clamp catches the far edge: with w =
    // 200, u = 1 gives column 200, which becomes 199.
    const int y = std::clamp(static_cast<int>((1 - v) * static_cast<float>(h)), 0, h - 1);
    return static_cast<float>(alpha[static_cast<std::size_t>(y * w + x)]) / 255.0f;
  }
};

// Keeps one mask per path for the whole process. A picture that could not be read is kept too, as
// an empty mask, so it is not tried again. The returned reference stays valid when later pictures
// are added, as unordered_map does not move its elements.
const Mask& maskOf(Engine& e, std::uint32_t artId) {
  static std::unordered_map<std::string, Mask> cache;
  const std::string& path = ArtTable::path(artId);
  auto it = cache.find(path);
  if (it != cache.end()) return it->second;
  Mask m;
#ifdef FIZZ_HINT_ART_RASTER
  const std::string file = path.empty() ? std::string() : e.resolveData("assets/" + path);
  Vec2 natural;
  if (!file.empty() && svgNaturalSize(file, natural)) {
    std::string why;
    if (SDL_Surface* s = rasterizeArt(file, std::max(8, static_cast<int>(natural.x)), why)) {
      m.w = s->w;
      m.h = s->h;
      m.alpha.resize(static_cast<std::size_t>(m.w * m.h));
      SDL_LockSurface(s);
      for (int y = 0; y < m.h; ++y) {
        // Rows are stepped by pitch, not by width * 4, because a surface may pad them; the fourth
        // byte of each pixel is taken as its alpha.
        const auto* row = static_cast<const unsigned char*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch;
        for (int x = 0; x < m.w; ++x) m.alpha[static_cast<std::size_t>(y * m.w + x)] = row[x * 4 + 3];
      }
      SDL_UnlockSurface(s);
      SDL_FreeSurface(s);
    }
  }
#else
  (void)e;
#endif
  return cache.emplace(path, std::move(m)).first->second;
}

// Where a screen point falls in a quad, as (u, v) of its picture; false
// when outside.
bool quadUv(const DrawItem& it, Vec2 p, Vec2 shift, float& u, float& v) {
  const Vec2 o = it.corners[0] + shift;
  // Solves p = o + s * a + t * b for s and t, so rotated and skewed quads work too. With a = (2,
  // 0), b = (0, 4) and d = (1, 1), det is 8, s is 4 / 8 = 0.5 and t is 2 / 8 = 0.25.
  const Vec2 a = it.corners[1] - it.corners[0], b = it.corners[3] - it.corners[0];
  const float det = a.x * b.y - a.y * b.x;
  // A quad squashed to a line or a point has no area to hit, and dividing by its det would blow
  // up.
  if (std::fabs(det) < 1e-6f) return false;
  const Vec2 d = p - o;
  const float s = (d.x * b.y - d.y * b.x) / det, t = (a.x * d.y - a.y * d.x) / det;
  if (s < 0 || s > 1 || t < 0 || t > 1) return false;
  u = it.uv0.x + s * (it.uv1.x - it.uv0.x);
  v = it.uv0.y + t * (it.uv1.y - it.uv0.y);
  return true;
}

// An object counts as within itself. A null root matches nothing, so callers may pass a missing
// pointer.
bool within(const SceneObject* o, const SceneObject* root) {
  for (; o; o = o->parent())
    if (o == root) return true;
  return false;
}

Vec2 toScreen(Engine& e, Vec2 world) {
  Camera* cam = e.mainCamera();
  const Vec3 s = cam ? cam->worldToScreen({world.x, world.y, 0}) : Vec3{world.x, world.y, 0};
  return {s.x, s.y};
}

// Whether the object's own sprite or UI image shows this picture.
bool drawsArt(const SceneObject& o, const std::string& art) {
  // A sprite settles the answer alone; the UI image is looked at only on an object without one.
  if (const Sprite* s = o.get<Sprite>()) return s->art.path == art;
  if (const UiImage* i = o.get<UiImage>()) return i->art.path == art;
  return false;
}

// Opaque enough to be seen: the picture's alpha times the sprite's.
constexpr float kSeen = 0.5f;

}  // namespace

bool hintArtAvailable() {
#ifdef FIZZ_HINT_ART_RASTER
  return true;
#else
  return false;
#endif
}

std::string hintKey(Vec2 start) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "(%.2f, %.2f)", static_cast<double>(start.x) + 0.0, static_cast<double>(start.y) + 0.0);
  std::string s = buf;
  // A small negative coordinate still prints a minus sign: -0.001 becomes "-0.00". Without this,
  // one spot could get two keys and miss its entry in the target table.
  for (std::string neg0 = "-0.00"; s.find(neg0) != std::string::npos;) s.replace(s.find(neg0), 5, "0.00");
  return s;
}

// Both ends must pass; a share of exactly kHandOnScreen is enough.
bool HintArtResult::ok() const {
  for (const HintArtEnd& end : ends)
    if (!end.onTarget || end.handOnScreen < kHandOnScreen) return false;
  return true;
}

std::string HintArtResult::describe(const Indicator::Hint& h) const {
  char buf[160];
  std::snprintf(buf, sizeof buf, "hint %s angle %.2f bob (%.2f, %.2f):", hintKey(h.start).c_str(),
                static_cast<double>(h.angle), static_cast<double>(h.bob.x), static_cast<double>(h.bob.y));
  std::string s = buf;
  const char* names[2] = {"start", "bob"};
  for (int i = 0; i < 2; ++i) {
    const HintArtEnd& end = ends[i];
    std::snprintf(buf, sizeof buf, " [%s: fingertip on \"%s\"%s, %.0f%% of the hand on screen]", names[i],
                  end.topmost.c_str(), end.onTarget ? "" : " (not the target)",
                  static_cast<double>(end.handOnScreen * 100));
    s += buf;
  }
  return s;
}

HintArtResult checkHintOnArt(Engine& e, const Indicator::Hint& h, const std::vector<std::string>& targets) {
  HintArtResult r;
  SceneObject* pointer = Indicator::indicator.get();
  // Draw items carry only a slot index as their source, so this maps it back to the live object.
  std::unordered_map<std::uint32_t, SceneObject*> bySlot;
  e.forEachObject([&](SceneObject& o) { bySlot[o.slotId().index] = &o; });
  std::vector<SceneObject*> roots;
  // Paths that find no object are dropped; if none is found, no end can be on target.
  for (const std::string& t : targets)
    if (SceneObject* o = e.findPath(t)) roots.push_back(o);
  SceneObject* held = e.input().pointerHeld() ? e.pressedObject() : nullptr;
  const DrawList& dl = e.drawList();
  const Viewport vp = dl.viewport;
  Vec2 tipNow{};
  if (pointer) {
    // The hand's own position is taken as where its fingertip is in the drawn frame.
    const Vec3 p = pointer->transform().position();
    tipNow = toScreen(e, {p.x, p.y});
  }
  const Vec2 ends[2] = {h.start, h.bob};
  for (int i = 0; i < 2; ++i) {
    HintArtEnd& end = r.ends[i];
    end.fingertip = ends[i];
    const Vec2 tip = toScreen(e, ends[i]);
    // If the tip is drawn at (400, 300) and this end projects to (420, 310), the hand is tested 20
    // right and 10 further along y, without drawing another frame.
    const Vec2 shift = tip - tipNow;  // the hand's quads moved to this end of the bob
    // What is drawn on top at the fingertip, the hand and what is held aside.
    for (auto it = dl.items.rbegin(); it != dl.items.rend(); ++it) {
      if (it->kind != DrawItem::Kind::Quad) continue;
      auto o = bySlot.find(it->sourceId);
      if (o == bySlot.end()) continue;
      SceneObject* obj = o->second;
      if (!drawsArt(*obj, ArtTable::path(it->art))) continue;  // an overlay (the fader) names no object
      if (within(obj, pointer) || (held && within(obj, held))) continue;
      float u = 0, v = 0;
      if (!quadUv(*it, tip, {}, u, v)) continue;
      // Too faint here, so look through to what lies behind: alpha 0.8 under a tint alpha of 0.6
      // gives 0.48, below kSeen.
      if (maskOf(e, it->art).at(u, v) * it->color.a < kSeen) continue;
      // The list is walked from its end, so the first quad to get here covers the rest; the search
      // stops even if it is not a target.
      end.topmost = obj->path();
      end.onTarget = std::any_of(roots.begin(), roots.end(), [&](SceneObject* t) { return within(obj, t); });
      break;
    }
    // The hand: its opaque pixels, sampled on a grid, inside the view.
    int inside = 0, all = 0;
    for (const DrawItem& it : dl.items) {
      auto o = bySlot.find(it.sourceId);
      if (it.kind != DrawItem::Kind::Quad || o == bySlot.end() || !within(o->second, pointer)) continue;
      // Other pictures in the pointer's subtree do not count towards the hand's share.
      if (ArtTable::path(it.art).find("hint_hand") == std::string::npos) continue;
      const Mask& m = maskOf(e, it.art);
      constexpr int kGrid = 40;
      for (int gy = 0; gy < kGrid; ++gy)
        for (int gx = 0; gx < kGrid; ++gx) {
          // Samples lie at cell centres, from 0.0125 to 0.9875, giving 1600 points a quad.
          const float s = (static_cast<float>(gx) + 0.5f) / kGrid, t = (static_cast<float>(gy) + 0.5f) / kGrid;
          const float u = it.uv0.x + s * (it.uv1.x - it.uv0.x), v = it.uv0.y + t * (it.uv1.y - it.uv0.y);
          if (m.at(u, v) < kSeen) continue;
          const Vec2 p = it.corners[0] + (it.corners[1] - it.corners[0]) * s + (it.corners[3] - it.corners[0]) * t + shift;
          ++all;
          if (p.x >= vp.x && p.x <= vp.x + vp.width && p.y >= vp.y && p.y <= vp.y + vp.height) ++inside;
        }
    }
    // With no opaque sample, as when there is no pointer, the share is 0 and the end fails.
    end.handOnScreen = all ? static_cast<float>(inside) / static_cast<float>(all) : 0;
  }
  return r;
}

// --- The watcher --------------------------------------------------------------------------

namespace {

class HintArtWatcher : public Script {
  FIZZ_SCRIPT(HintArtWatcher)
 public:
  static void describe(ClassBuilder<HintArtWatcher>&) {}
  // Not owned: the watch must outlive the object that attach creates.
  HintArtWatch* watch = nullptr;
  void lateFrame() override {
    if (watch) watch->observe(engine());
  }
};

void registerWatcher() {
  // The static's initializer runs once per process, so making several watches registers the script
  // a single time.
  static const bool done = [] {
    ScriptRegistry::instance().add<HintArtWatcher>();
    return true;
  }();
  (void)done;
}

// Compares exactly, so the slightest change of angle or bob makes a new placement and restarts the
// settling.
bool same(const Indicator::Hint& a, const Indicator::Hint& b) {
  return a.pointed == b.pointed && a.start == b.start && a.bob == b.bob && a.angle == b.angle;
}

// Frames a placement must stand before it is judged (the hand is drawn in
// the frame after it was placed; a placement made on every drag step counts
// as one).
constexpr int kSettleFrames = 3;

}  // namespace

HintArtWatch::HintArtWatch(std::map<std::string, std::vector<std::string>> targets) : targets_(std::move(targets)) {
  registerWatcher();
}

HintArtWatch::~HintArtWatch() = default;

void HintArtWatch::attach(Engine& e) {
  SceneObject& o = e.createObject("Hint Art Watch");
  o.add<HintArtWatcher>()->watch = this;
}

void HintArtWatch::observe(Engine& e) {
  const Indicator::Hint h = Indicator::last;
  SceneObject* pointer = Indicator::indicator.get();
  Camera* cam = e.mainCamera();
  const Vec3 camPos = cam ? cam->object().transform().position() : Vec3{};
  const bool cameraStill = camPos == lastCamera_;
  lastCamera_ = camPos;
  if (!same(h, last_)) {
    // pressReached_ starts out true and is set for an unpointed hint, so this reports only a
    // pointed placement that was replaced or hidden before its press check ended.
    if (!pressReached_) {
      pressProblems_.push_back("hint " + hintKey(last_.start) + ": gone before a press at its fingertip reached it");
    }
    last_ = h;
    steadyFrames_ = 0;
    framesShown_ = 0;
    // A hint shown while the finger holds something points where to carry
    // it: no press is asked for there.
    pressReached_ = !h.pointed || e.input().pointerHeld();
    pressHit_.clear();
    // Counts the frame of appearance as the first of the press check.
    if (h.pointed) checkPress(e);
    if (h.pointed) {
      const std::string key = hintKey(h.start);
      auto it = std::find_if(seen_.begin(), seen_.end(), [&](auto& s) { return s.first == key; });
      // One entry per start key: a later placement from the same start with another angle or bob
      // adds none.
      if (it == seen_.end()) seen_.push_back({key, Seen{h, false, {}}});
    }
    return;
  }
  if (!h.pointed || !pointer || !pointer->activeInHierarchy()) return;
  checkPress(e);
  // The frame of the change leaves the count at 0, so a hint that appears in frame 10 is judged in
  // frame 13 at the earliest. A moving camera delays the judging but does not reset the count.
  if (++steadyFrames_ < kSettleFrames || !cameraStill) return;
  const std::string key = hintKey(h.start);
  auto it = std::find_if(seen_.begin(), seen_.end(), [&](auto& s) { return s.first == key; });
  if (it == seen_.end() || it->second.judged) return;
  auto t = targets_.find(key);
  if (t == targets_.end()) t = targets_.find("*");
  if (t == targets_.end()) return;
  // Stores the hint actually judged, since its angle or bob may differ from the one first seen
  // under this key.
  it->second.hint = h;
  it->second.result = checkHintOnArt(e, h, t->second);
  it->second.judged = true;
}

// Within two frames of a hint appearing, a press at its fingertip (where
// the hand starts, or where its bob ends) must reach one of its targets.
void HintArtWatch::checkPress(Engine& e) {
  if (pressReached_) return;
  ++framesShown_;
  const std::string key = hintKey(last_.start);
  auto t = targets_.find(key);
  if (t == targets_.end()) t = targets_.find("*");
  if (t == targets_.end()) {
    pressReached_ = true;  // reported as a placement with no table entry
    return;
  }
  // Looked up again on each call, so a target created after the hint appeared is still found.
  std::vector<SceneObject*> roots;
  for (const std::string& path : t->second)
    if (SceneObject* o = e.findPath(path)) roots.push_back(o);
  for (const Vec2 end : {last_.start, last_.bob}) {
    SceneObject* hit = e.hitTest(toScreen(e, end));
    if (hit && std::any_of(roots.begin(), roots.end(), [&](SceneObject* r) { return within(hit, r); })) {
      pressReached_ = true;
      return;
    }
    // Keeps the first miss for the message, which is at the start point, the end tried first.
    if (pressHit_.empty()) pressHit_ = hit ? hit->path() : "nothing";
  }
  // framesShown_ is 1 in the frame of appearance, so 3 means that all three tries failed.
  if (framesShown_ > 2) {  // the frame it appeared in and the two after it
    pressProblems_.push_back("hint " + key + ": a press at the fingertip two frames after it appeared reaches \"" +
                             pressHit_ + "\", not its target");
    // Ends the check, so the placement is reported once and not again by observe when it changes.
    pressReached_ = true;
  }
}

std::vector<std::string> HintArtWatch::problems() const {
  std::vector<std::string> out = pressProblems_;
  for (auto& [key, s] : seen_) {
    // Tested before `judged`, because a placement without a table entry is never judged and would
    // otherwise be blamed on not settling.
    if (!targets_.count(key) && !targets_.count("*"))
      out.push_back("hint " + key + ": no target listed for it");
    else if (!s.judged)
      out.push_back("hint " + key + ": never stood still long enough to be judged");
    else if (!s.result.ok())
      out.push_back(s.result.describe(s.hint));
  }
  for (auto& [key, paths] : targets_) {
    (void)paths;
    // The "*" entry is a fallback, not a placement, so it may go unused.
    if (key != "*" && std::none_of(seen_.begin(), seen_.end(), [&](auto& s) { return s.first == key; }))
      out.push_back("hint " + key + ": listed but never pointed");
  }
  return out;
}

}  // namespace fizz::test
