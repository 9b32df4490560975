// The playthrough bot. It runs the frames itself, one at a time, and works
// as a child would: wait until the hint pointer has settled, press what it
// taps, feel with three small pointer moves whether the object follows the
// pointer (drag it where the hint points next), turns with it (turn it
// clockwise until it stops turning) or neither (let go: a tap).
//
// Progress: a step is new when it was not done before in this visit of the
// scene with the game in the same state (the live objects that can be
// touched and the class-level state). Retrying a drop that failed is not
// new; the second fruit, or the same button after the state moved on, is.
#include "automation/bot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "automation/actions.h"
#include "automation/object_json.h"
#include "engine/camera.h"
#include "engine/collider.h"
#include "engine/backend/scene_file.h"
#include "engine/script.h"

namespace fizz {

namespace {
// Plays the game through its input, frame by frame. Each round of run() tries to close an ad, then
// a due script step, then the hint, and otherwise lets one frame pass. Frames go through tick(),
// which steps the session, advances clock_ and calls observe(); that notices a new scene, times
// how long the hint has stood and ends a run that is stuck or too long. Gestures call tick()
// themselves, and a false result means that the scene changed or the run stopped, so they must
// finish early. Times are game seconds since run() began.
constexpr float kSettleSeconds = 0.3f;  // a hint must stand this long before the bot acts on it
constexpr float kRetrySeconds = 2.0f;   // the same hint again: try again after this long
constexpr float kNoHintSeconds = 1.0f;  // "no hint" means none shown for this long
constexpr float kProbeStep = 0.1f;      // world units per probing move
constexpr float kDragStep = 0.12f;      // world units per frame while dragging
constexpr float kFollowSlack = 0.03f;   // how far a followed axis may stray before the drop counts
constexpr float kTurnStep = 4;          // degrees per frame while turning
constexpr float kTurnMax = 1080;        // degrees at most for a hinted turn
constexpr float kMinTurnRadius = 0.6f;  // world units

Vec2 xy(Vec3 v) { return {v.x, v.y}; }
float len(Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }
// Brings an angle into the range from -180 up to but not including 180: 190 gives fmod(370, 360) -
// 180 = -170. fmod keeps the sign, so -190 first gives -10, is lifted to 350 and ends as 170.
float wrap180(float deg) {
  float r = std::fmod(deg + 180.0f, 360.0f);
  if (r < 0) r += 360.0f;
  return r - 180.0f;
}
float angleOf(Vec2 v) { return std::atan2(v.y, v.x) * kRadToDeg; }
Vec2 polar(Vec2 c, float r, float deg) {
  return {c.x + r * std::cos(deg * kDegToRad), c.y + r * std::sin(deg * kDegToRad)};
}
// Where the pointer's artwork points at an angle: local +y turned by it.
Vec2 artDirection(float deg) { return {-std::sin(deg * kDegToRad), std::cos(deg * kDegToRad)}; }

std::string num(float v) {
  char b[32];
  std::snprintf(b, sizeof b, "%.2f", v);
  return b;
}
std::string pt(Vec2 v) { return "(" + num(v.x) + ", " + num(v.y) + ")"; }

// The root counts as inside itself. With a null root the answer is false, so a scene without an
// indicator needs no test of its own.
bool inside(const SceneObject* o, const SceneObject* root) {
  for (; o; o = o->parent())
    if (o == root) return true;
  return false;
}

// FNV-1a over the bytes, closed by a 0xff byte that UTF-8 text never contains. Without that mark
// "ab" then "c" would hash like "a" then "bc".
std::uint64_t fnv(std::uint64_t h, const std::string& s) {
  for (unsigned char c : s) h = (h ^ c) * 0x100000001b3ull;
  return (h ^ 0xff) * 0x100000001b3ull;
}
}  // namespace

Bot::Bot(Session& session, BotOptions options)
    : session_(session), engine_(session.engine()), options_(std::move(options)) {}

// --- Bookkeeping ------------------------------------------------------------------

void Bot::say(const std::string& what) { sayAt(clock_, scene_, what); }

// Takes the time and scene as arguments because a gesture reports when it is over, under the time
// and scene in which it began.
void Bot::sayAt(double at, const std::string& scene, const std::string& what) {
  if (!options_.print) return;
  char head[64];
  std::snprintf(head, sizeof head, "%9.2f s  ", at);
  options_.print(std::string(head) + (scene.empty() ? "(no scene)" : scene) + ": " + what);
  // An arrival held back during a step is printed right after the step's own line, so the log
  // shows the cause before the new scene.
  if (!inStep_ && !pendingArrival_.empty()) {
    const std::string line = std::move(pendingArrival_);
    pendingArrival_.clear();
    options_.print(line);
  }
}

void Bot::endStep() {
  inStep_ = false;
  if (!pendingArrival_.empty() && options_.print) options_.print(pendingArrival_);
  pendingArrival_.clear();
  // A step that ended in the scene it began in is one of that visit's steps.
  if (scene_ != stepScene_) return;
  const int index = ++visitSteps_;
  if (options_.stopAfterStep && options_.stopAfterStep(scene_, index))
    stop(Result::Reached, "stopped after step " + std::to_string(index) + " of \"" + scene_ + "\"");
}

void Bot::stop(Result r, std::string why) {
  // The first reason stands; later calls in the same frame cannot replace it.
  if (stopped_) return;
  stopped_ = true;
  result_ = r;
  reason_ = std::move(why);
}

void Bot::progress(const std::string& key) {
  ++steps_;
  stepScene_ = scene_;
  lastStep_ = key.substr(0, key.rfind(" @"));
  if (seen_.insert(key).second) lastProgress_ = clock_;
}

// Hashes the paths of live objects with an enabled collider and the class-level state of each
// registered script class. Positions are left out, so an object that merely moves does not make a
// repeated step look new.
std::string Bot::signature() const {
  std::uint64_t h = 0xcbf29ce484222325ull;
  engine_.forEachObject([&](SceneObject& o) {
    if (!o.activeInHierarchy() || o.pendingDestroy()) return;
    for (auto& c : o.components())
      if (auto* col = dynamic_cast<Collider*>(c.get()); col && col->enabled()) {
        h = fnv(h, o.path());
        // One enabled collider is enough; the path goes in once per object.
        break;
      }
  });
  for (auto& [name, desc] : ScriptRegistry::instance().classes())
    for (const FieldDesc& f : desc->state) h = fnv(h, name + "." + f.name + "=" + fieldToJson(f, nullptr).dump());
  char b[24];
  std::snprintf(b, sizeof b, " @%016llx", static_cast<unsigned long long>(h));
  return b;
}

// A choice counts as used once some script condition asked for it, so what is left was never
// looked at during the run, for example a misspelt one.
std::vector<std::string> Bot::unusedChoices() const {
  std::vector<std::string> out;
  for (auto& c : options_.choices)
    if (!usedChoices_.count(c)) out.push_back(c);
  return out;
}

// --- Frames and scenes ---------------------------------------------------------------

bool Bot::tick() {
  // Once stopped, no further frame is run.
  if (stopped_) return false;
  session_.step(options_.dt);
  clock_ += options_.dt;
  observe();
  // sceneChanged_ stays set until run() clears it, so later ticks of the same gesture still run a
  // frame but return false as well.
  return !stopped_ && !sceneChanged_;
}

void Bot::observe() {
  // Compares the number of loads and not the name, so loading the same scene again is a new
  // arrival.
  if (engine_.scenesLoaded() != loadsSeen_) {
    loadsSeen_ = engine_.scenesLoaded();
    sceneChanged_ = true;
    arrive();
    if (stopped_) return;
  }
  watchNear();
  const HintView h = hintNow();
  // hintSince_ restarts when a hint appears, changes or vanishes. It therefore also tells how long
  // no hint has been shown, which due() uses.
  if (h.shown != lastHint_.shown || (h.shown && !sameHint(h.hint, lastHint_.hint))) {
    lastHint_ = h;
    hintSince_ = clock_;
  }
  // A hint stands still for a player only once the view has stopped moving.
  if (Camera* cam = engine_.mainCamera()) {
    const Vec3 c = cam->object().transform().position();
    if (!(c == cameraAt_)) {
      cameraAt_ = c;
      hintSince_ = clock_;
    }
  }
  // Reported once per visit; run() holds back from acting until then when a callback is set.
  if (!shownReported_ && clock_ - arrivedAt_ >= options_.showSeconds) {
    shownReported_ = true;
    if (options_.sceneShown) options_.sceneShown(scene_, arrivals_);
  }
  if (clock_ - lastProgress_ > options_.stuckSeconds) {
    std::string hint = lastHint_.shown ? "the hint points at " + pt(lastHint_.hint.bob) : "no hint is shown";
    stop(Result::Stuck, "stuck in \"" + scene_ + "\": no new step for " + num(options_.stuckSeconds) + " s; " + hint +
                            (lastStep_.empty() ? "" : "; last step: " + lastStep_));
  } else if (clock_ > options_.maxSeconds) {
    stop(Result::TimedOut, "still playing after " + num(options_.maxSeconds) + " s of game time");
  }
}

void Bot::arrive() {
  scene_ = engine_.sceneName();
  arrivedAt_ = clock_;
  lastProgress_ = clock_;
  ++arrivals_;
  ++visits_[scene_];
  visitSteps_ = 0;
  shownReported_ = false;
  seen_.clear();
  actedValid_ = false;
  waitUntil_ = 0;
  reportedNoTarget_.clear();
  lastHint_ = hintNow();
  hintSince_ = clock_;
  script_ = {};
  nearSeen_.clear();
  firedAt_.clear();
  if (inStep_) {
    char head[64];
    std::snprintf(head, sizeof head, "%9.2f s  ", clock_);
    pendingArrival_ = std::string(head) + (scene_.empty() ? "(no scene)" : scene_) + ": reached";
  } else {
    say("reached");
  }
  if (!options_.until.empty() && scene_ == options_.until) {
    stop(Result::Reached, "reached \"" + scene_ + "\" after " + num(static_cast<float>(clock_)) + " s");
    return;
  }
  // A script file named after the scene (names with folder parts have none).
  if (scene_.empty() || scene_.find('/') != std::string::npos || scene_.find("..") != std::string::npos) return;
  const std::string file = engine_.resolveData("scenes/autoplay/" + scene_ + ".json");
  if (file.empty()) return;
  std::string error;
  if (!readBotScript(file, script_, error)) {
    stop(Result::Failed, error);
    return;
  }
  for (auto& s : script_.steps)
    for (auto& c : s.conditions)
      if (c.kind == BotCondition::Kind::State) {
        nlohmann::json v;
        if (std::string why = readClassState(c.cls, c.field, v); !why.empty()) {
          stop(Result::Failed, file + ": " + s.where + "/if: " + why);
          return;
        }
      }
  firedAt_.assign(script_.steps.size(), -1);
}

// --- The hint -----------------------------------------------------------------------------

bool Bot::sameHint(const Indicator::Hint& a, const Indicator::Hint& b) const {
  return a.start == b.start && a.bob == b.bob && a.angle == b.angle;
}

bool Bot::hintSteady() const { return lastHint_.shown && clock_ - hintSince_ >= kSettleSeconds; }

// Converts to a screen point and asks the engine what a press there would hit. The hint pointer
// itself does not count as a target.
bool Bot::targetAt(Vec2 world, Target& out) const {
  auto s = worldToScreen(engine_, world);
  if (!s) return false;
  SceneObject* o = engine_.hitTest(*s);
  if (!o || inside(o, Indicator::indicator.get())) return false;
  out = {o, o->path(), world, *s, isUiObject(*o)};
  return true;
}

// Returns the first hit, so the order of the searches decides between neighbours.
bool Bot::findTarget(const Indicator::Hint& h, Target& out) const {
  // The bob moves the fingertip towards what it taps: look there first,
  // then further on, then along the artwork's direction, then around.
  const Vec2 way = h.bob - h.start;
  const Vec2 art = artDirection(h.angle);
  // A bob too short to give a direction falls back to the way the artwork points.
  const Vec2 dir = len(way) > 1e-3f ? way * (1 / len(way)) : art;
  if (targetAt(h.bob, out)) return true;
  // Six samples, from 0.15 to 0.9 world units beyond the bob.
  for (int k = 1; k <= 6; ++k)
    if (targetAt(h.bob + dir * (0.15f * k), out)) return true;
  if (targetAt(h.start, out)) return true;
  for (int k = 1; k <= 6; ++k)
    if (targetAt(h.start + art * (0.15f * k), out)) return true;
  // Last resort: eight points, 45 degrees apart, on each of three growing circles.
  for (float r : {0.15f, 0.3f, 0.45f})
    for (int a = 0; a < 8; ++a)
      if (targetAt(polar(h.bob, r, 45.0f * a), out)) return true;
  return false;
}

// Returns true only when it made a gesture; on false run() lets a frame pass and asks again.
bool Bot::followHint() {
  if (!hintSteady()) return false;
  // A script step that waits only for its time comes first.
  for (std::size_t i = 0; i < script_.steps.size(); ++i)
    if (firedAt_[i] < 0 && due(script_.steps[i], i, true)) return false;
  const Indicator::Hint h = lastHint_.hint;
  // The same hint is left alone for kRetrySeconds after the last attempt, which gives the game
  // time to react.
  if (actedValid_ && sameHint(h, actedHint_) && clock_ - actedAt_ < kRetrySeconds) return false;
  Target t;
  if (!findTarget(h, t)) {
    const std::string where = pt(h.bob);
    // Said once per place, not again in each frame of waiting.
    if (reportedNoTarget_ != where) {
      say("the hint at " + where + " points at nothing that takes a press; waiting");
      reportedNoTarget_ = where;
    }
    return false;
  }
  actedHint_ = h;
  actedValid_ = true;
  // Recorded before the press, so the signature describes the state the press was made in.
  progress("press \"" + t.path + "\" at the hint " + pt(h.bob) + signature());
  inStep_ = true;
  gesture(t, "the hint at " + pt(h.bob));
  endStep();
  // Taken after the gesture, so the retry delay runs from its end and not from the press.
  actedAt_ = clock_;
  return true;
}

// --- Gestures -----------------------------------------------------------------------------

void Bot::moveTo(Vec2 world) {
  if (auto s = worldToScreen(engine_, world)) session_.pointerMove(*s);
}

// Releases in any case: when the point cannot be converted, the last pointer position serves, so
// the pointer does not stay down.
void Bot::releaseAt(Vec2 world) {
  auto s = worldToScreen(engine_, world);
  session_.pointerUp(s ? *s : engine_.input().pointerPosition());
}

// Presses, looks for one frame at what took the press, then probes it to choose between a tap, a
// drag and a turn.
void Bot::gesture(const Target& t, const std::string& why) {
  const double at = clock_;
  const std::string scene = scene_;
  auto say = [&](const std::string& what) {
    // Cleared first so that sayAt() prints a held arrival directly after this line.
    inStep_ = false;
    sayAt(at, scene, what);
  };
  Vec2 pointer = t.world;
  // The hint as it stood before the press; dragTo() needs it to tell whether a new hint has come
  // up since.
  const HintView pressHint = lastHint_;
  session_.pointerDown(t.screen);
  if (!tick()) {
    releaseAt(pointer);
    say("tap \"" + t.path + "\" (" + why + ")");
    return;
  }
  SceneObject* o = engine_.pressedObject();
  // UI objects and presses that caught nothing are not probed; they are let go as taps.
  if (t.ui || !o) {
    releaseAt(pointer);
    tick();
    say("tap \"" + t.path + "\" (" + why + ")");
    return;
  }
  // Probing runs game frames, in which the object may be destroyed, so it is reached through a
  // handle from here on.
  const ObjectHandle pressed = o;
  bool followX = false, followY = false;
  const Motion m = probe(*o, pointer, followX, followY);
  if (sceneChanged_ || stopped_ || !pressed.get()) {
    releaseAt(pointer);
    say("tap \"" + t.path + "\" (" + why + ")");
    return;
  }
  switch (m) {
    case Motion::None:
      releaseAt(pointer);
      tick();
      say("tap \"" + t.path + "\" (" + why + ")");
      break;
    case Motion::Follows: {
      const std::string how = dragTo(*pressed.get(), pointer, pressHint.hint, followX, followY);
      say("drag \"" + t.path + "\" (" + why + "): " + how);
      break;
    }
    case Motion::Turns: {
      // Clockwise is negative. 1080 / 4 gives 270 frames of -4 degrees, cut short once the object
      // stops turning.
      const std::string how = turn(*pressed.get(), pointer, -kTurnMax, kTurnMax / kTurnStep * options_.dt, 0, 0, true);
      say("turn \"" + t.path + "\" (" + why + "): " + how);
      break;
    }
  }
}

// Moves the pointer right, up and right again, one frame each, and compares the object's position
// and angle after each move. pointer is left at the last place reached. An interruption gives
// None, and the caller tests for it separately.
Bot::Motion Bot::probe(SceneObject& o, Vec2& pointer, bool& followX, bool& followY) {
  const ObjectHandle h = &o;
  auto pos = [&] { return xy(h->transform().position()); };
  auto rot = [&] { return h->transform().eulerAngles().z; };
  const Vec2 w0 = pointer;
  const Vec2 centre = pos();
  // Each move changes one axis only, so the axes can be judged apart: the second move tests y, the
  // third x.
  const Vec2 moves[3] = {w0 + Vec2{kProbeStep, 0}, w0 + Vec2{kProbeStep, kProbeStep},
                         w0 + Vec2{2 * kProbeStep, kProbeStep}};
  Vec2 p[4] = {pos()};
  float r[4] = {rot()};
  Vec2 w[4] = {w0};
  for (int i = 0; i < 3; ++i) {
    moveTo(moves[i]);
    pointer = moves[i];
    if (!tick() || !h.get()) return Motion::None;
    p[i + 1] = pos();
    r[i + 1] = rot();
    w[i + 1] = moves[i];
  }
  // Follows: in a move along an axis the object moved with the pointer on
  // it (or, on the first drag step, jumped to the pointer on it).
  const bool jumped = len(p[1] - p[0]) > 1e-4f;
  followX = (jumped && std::fabs(p[1].x - w[1].x) < 0.01f) || std::fabs((p[3].x - p[2].x) - kProbeStep) < 0.01f;
  followY = (jumped && std::fabs(p[1].y - w[1].y) < 0.01f) || std::fabs((p[2].y - p[1].y) - kProbeStep) < 0.01f;
  // One axis is enough, since some objects slide along a line. Following is tested before turning.
  if (followX || followY) return Motion::Follows;
  // Turns: its angle changed by as much as the pointer's angle around it.
  int matches = 0, misses = 0;
  for (int i = 0; i < 3; ++i) {
    const float da = wrap180(angleOf(w[i + 1] - centre) - angleOf(w[i] - centre));
    const float dr = wrap180(r[i + 1] - r[i]);
    // A pointer moving nearly straight towards or away from the centre changes no angle, so this
    // move proves nothing either way.
    if (std::fabs(da) < 0.5f) continue;
    if (std::fabs(wrap180(dr - da)) < 1.0f)
      ++matches;
    else
      ++misses;
  }
  // At least one clear match and no mismatch; a single frame that disagrees rules turning out.
  return matches > 0 && misses == 0 ? Motion::Turns : Motion::None;
}

// Carries the object to the place the hint shows after the press and watches each frame for signs
// that it was dropped. The returned text completes the log line.
std::string Bot::dragTo(SceneObject& o, Vec2& pointer, const Indicator::Hint& pressHint, bool followX, bool followY) {
  const ObjectHandle h = &o;
  const HintView now = hintNow();
  // The hint must have changed since the press; otherwise it still shows what to grab, not where
  // to bring it.
  if (!now.shown || sameHint(now.hint, pressHint)) {
    releaseAt(pointer);
    tick();
    return "let go: no hint showed where to";
  }
  const Indicator::Hint dragHint = now.hint;
  const Vec2 dest = dragHint.bob;
  // Kept because the object may hang beside the pointer; straying is measured from this offset.
  const Vec2 offset = xy(h->transform().position()) - pointer;
  // The way: to the bob target, then on along the artwork's direction.
  std::vector<Vec2> way;
  const Vec2 d = dest - pointer;
  // Rounded up so no step is longer than kDragStep: 0.5 units / 0.12 gives 5 steps of 0.1. At
  // least one step avoids dividing by zero when the pointer is already there.
  const int n = std::max(1, static_cast<int>(std::ceil(len(d) / kDragStep)));
  for (int i = 1; i <= n; ++i) way.push_back(pointer + d * (static_cast<float>(i) / n));
  const Vec2 art = artDirection(dragHint.angle);
  // Up to 0.8 units further, for a drop zone that lies beyond the bob.
  for (int k = 1; k <= 8; ++k) way.push_back(dest + art * (0.1f * k));
  for (const Vec2 next : way) {
    moveTo(next);
    pointer = next;
    if (!tick()) return "interrupted at " + pt(pointer);
    if (!h.get()) {
      releaseAt(pointer);
      tick();
      return "it is gone";
    }
    const Vec2 p = xy(h->transform().position());
    // Only followed axes count. An object leaving the pointer means the game has taken it over,
    // for instance by snapping it into place.
    const bool strayed = (followX && std::fabs(p.x - (pointer.x + offset.x)) > kFollowSlack) ||
                         (followY && std::fabs(p.y - (pointer.y + offset.y)) > kFollowSlack);
    const HintView hv = hintNow();
    // A hidden hint, or one that matches neither the press nor the drag hint, shows that the game
    // has moved on. The press hint coming back does not count.
    const bool hintMoved = !hv.shown || (!sameHint(hv.hint, dragHint) && !sameHint(hv.hint, pressHint));
    if (strayed || hintMoved) {
      releaseAt(pointer);
      tick();
      return "dropped at " + pt(pointer);
    }
  }
  releaseAt(pointer);
  tick();
  return "let go at " + pt(pointer) + ": it did not drop";
}

// Leads the pointer around the object's centre in equal steps. A radius of 0 keeps the pointer's
// present distance, and startAngle is used only when the pointer lies on the centre. With
// untilStopped it ends once the object no longer keeps up.
std::string Bot::turn(SceneObject& o, Vec2& pointer, float degrees, float seconds, float radius, float startAngle,
                      bool untilStopped) {
  const ObjectHandle h = &o;
  const Vec2 c = xy(h->transform().position());
  Vec2 v = pointer - c;
  float a = len(v) > 1e-3f ? angleOf(v) : startAngle;
  // Never closer than kMinTurnRadius; near the centre tiny moves would make large angles.
  float r = std::max(radius > 0 ? radius : len(v), kMinTurnRadius);
  if (std::fabs(len(v) - r) > 1e-3f) {
    // Goes straight out or in at the same angle first, so that reaching the circle does not itself
    // turn the object.
    pointer = polar(c, r, a);
    moveTo(pointer);
    if (!tick() || !h.get()) return "interrupted";
  }
  const int frames = std::max(1, static_cast<int>(std::lround(seconds / options_.dt)));
  const float per = degrees / frames;
  float turned = 0, prev = h->transform().eulerAngles().z;
  int lost = 0;
  bool stoppedTurning = false;
  for (int i = 0; i < frames; ++i) {
    a += per;
    pointer = polar(c, r, a);
    moveTo(pointer);
    if (!tick()) return "interrupted after " + num(turned) + " degrees";
    if (!h.get()) break;
    turned += per;
    const float now = h->transform().eulerAngles().z;
    // Counts frames in a row in which the object's turn differs from the pointer's by more than 1
    // degree; one frame that fits sets it back to 0.
    lost = std::fabs(wrap180(wrap180(now - prev) - per)) > 1.0f ? lost + 1 : 0;
    prev = now;
    // Three such frames in a row are needed, so one late frame does not end the turn.
    if (untilStopped && lost >= 3) {
      stoppedTurning = true;
      break;
    }
  }
  releaseAt(pointer);
  tick();
  // The number is the pointer's way, including the last frames in which the object lagged.
  return "by " + num(turned) + " degrees" + (stoppedTurning ? ", until it stopped turning" : "");
}

// Moves the pressed pointer along a straight line. It neither presses nor releases; the caller
// does both, also after false.
bool Bot::drive(Vec2 from, Vec2 to, float seconds) {
  const int frames = std::max(1, static_cast<int>(std::lround(seconds / options_.dt)));
  for (int i = 1; i <= frames; ++i) {
    moveTo(from + (to - from) * (static_cast<float>(i) / frames));
    if (!tick()) return false;
  }
  return true;
}

// --- Scripts -------------------------------------------------------------------------------

bool Bot::resolve(const BotPoint& p, Vec2& screen, std::string& label, bool pressed) const {
  // Without a path the point is a fixed world position, and it fails only when it cannot be
  // converted to the screen.
  if (p.path.empty()) {
    auto s = worldToScreen(engine_, p.world);
    if (!s) return false;
    screen = *s;
    label = pt(p.world);
    return true;
  }
  const SceneObject* o = engine_.findPath(p.path);
  // An object must be live to give a point, so a script step waits until its target is there.
  if (!o || !o->activeInHierarchy() || o->pendingDestroy()) return false;
  if (pressed) {
    // An object with colliders takes a press only while one is on.
    bool any = false, on = false;
    for (auto& c : o->components())
      if (auto* col = dynamic_cast<const Collider*>(c.get())) {
        any = true;
        on |= col->enabled();
      }
    // An object without any collider passes; only one whose colliders are all off is refused.
    if (any && !on) return false;
  }
  auto s = tapPoint(engine_, *o);
  if (!s) return false;
  screen = *s;
  label = "\"" + p.path + "\"";
  return true;
}

// Judges one condition against the present frame, changing nothing in the game.
bool Bot::conditionHolds(const BotCondition& c) const {
  switch (c.kind) {
    case BotCondition::Kind::Live:
    case BotCondition::Kind::Hidden: {
      const SceneObject* o = engine_.findPath(c.path);
      const bool live = o && o->activeInHierarchy() && !o->pendingDestroy();
      return c.kind == BotCondition::Kind::Live ? live : !live;
    }
    case BotCondition::Kind::State: {
      nlohmann::json v;
      // The values must be equal as JSON; a state that cannot be read does not hold.
      return readClassState(c.cls, c.field, v).empty() && v == c.value;
    }
    case BotCondition::Kind::Choice:
      // Noted even when the choice was not given: the point is that a script asked for it.
      usedChoices_.insert(c.choice);
      return std::find(options_.choices.begin(), options_.choices.end(), c.choice) != options_.choices.end();
    case BotCondition::Kind::Visit: {
      auto it = visits_.find(scene_);
      // Visits count from 1, the present one included, so 2 holds only during the second visit.
      return it != visits_.end() && it->second == c.visit;
    }
    case BotCondition::Kind::Near: {
      const SceneObject* o = engine_.findPath(c.path);
      auto it = nearSeen_.find(c.path);
      if (!o || !o->activeInHierarchy() || it == nearSeen_.end()) return false;
      const Vec3 now = o->transform().position();
      // Only x is compared with the wanted place; y matters only for standing still.
      if (std::fabs(now.x - c.x) > c.within) return false;
      const Seen& seen = it->second;
      // Standing still needs two real positions, so it cannot hold in the first frame in which the
      // object was seen.
      return !c.still || (seen.valid && std::fabs(seen.now.x - seen.before.x) < 1e-5f &&
                          std::fabs(seen.now.y - seen.before.y) < 1e-5f);
    }
  }
  return false;
}

// The objects of the script's "near" conditions, seen once a frame.
void Bot::watchNear() {
  for (const BotStep& s : script_.steps)
    for (const BotCondition& c : s.conditions) {
      if (c.kind != BotCondition::Kind::Near) continue;
      Seen& seen = nearSeen_[c.path];
      const SceneObject* o = engine_.findPath(c.path);
      if (!o) {
        // Forgets the history, so an object that comes back is not compared with where the old one
        // was.
        seen = {};
        continue;
      }
      seen.valid = seen.seen;  // from the second frame on "before" is a real position
      seen.before = seen.now;
      seen.now = o->transform().position();
      seen.seen = true;
    }
}

// Says whether step i may run now. followHint() passes ignoreTime to find steps that lack nothing
// but their time, and holds the hint back for them.
bool Bot::due(const BotStep& s, std::size_t i, bool ignoreTime) const {
  // A fired step is over unless it repeats, and then it waits every seconds from its last start.
  if (firedAt_[i] >= 0 && (!s.repeat || clock_ - firedAt_[i] < s.every)) return false;
  if (!ignoreTime && clock_ - arrivedAt_ < s.after) return false;
  // hintSince_ dates the hint's disappearance here, so a short gap between two hints does not
  // count as none.
  if (s.when == BotStep::When::NoHint && (lastHint_.shown || clock_ - hintSince_ < kNoHintSeconds)) return false;
  if (s.when == BotStep::When::Hint && !lastHint_.shown) return false;
  for (auto& c : s.conditions)
    if (!conditionHolds(c)) return false;
  Vec2 screen;
  std::string label;
  // Points must resolve before a step is due; perform() relies on that and does not test them
  // again.
  if ((s.action == BotStep::Action::Tap || s.action == BotStep::Action::Drag) && !resolve(s.at, screen, label, true))
    return false;
  if (s.action == BotStep::Action::Turn && !resolve(s.at, screen, label, false)) return false;
  if (s.action == BotStep::Action::Drag && !resolve(s.to, screen, label, false)) return false;
  return true;
}

// Runs the first due step in file order and then returns, so the next round starts again from the
// top and earlier steps have priority.
bool Bot::runScript() {
  for (std::size_t i = 0; i < script_.steps.size(); ++i) {
    if (!due(script_.steps[i], i)) continue;
    const BotStep s = script_.steps[i];  // a copy: a scene change inside replaces the script
    // Written before the step runs: a scene change inside it replaces firedAt_, and index i would
    // then belong to another script.
    firedAt_[i] = clock_;
    progress("script " + script_.file + " " + s.where + signature());
    inStep_ = true;
    perform(s, i);
    endStep();
    return true;
  }
  return false;
}

// Carries out one step that due() has accepted in the same frame.
void Bot::perform(const BotStep& s, std::size_t index) {
  const double at = clock_;
  const std::string scene = scene_;
  auto say = [&](const std::string& what) {
    inStep_ = false;
    sayAt(at, scene, what);
  };
  const std::string why = "script step " + std::to_string(index + 1) + (s.note.empty() ? "" : ": " + s.note);
  Vec2 a{}, b{};
  std::string la, lb;
  switch (s.action) {
    case BotStep::Action::Tap: {
      resolve(s.at, a, la, true);
      session_.pointerDown(a);
      // The pointer stays down for one whole frame and the release gets the next, so the game sees
      // both. After an interruption it is released without a further frame.
      if (tick()) {
        session_.pointerUp(a);
        tick();
      } else {
        session_.pointerUp(a);
      }
      say("tap " + la + " (" + why + ")");
      break;
    }
    case BotStep::Action::Drag: {
      resolve(s.at, a, la, true);
      resolve(s.to, b, lb, false);
      // Both ends are fixed in world units at the start; each move converts them to the screen
      // again, so a moving camera does not bend the path.
      auto from = screenToWorld(engine_, a), to = screenToWorld(engine_, b);
      if (!from || !to) {
        say("drag " + la + " to " + lb + ": no camera (" + why + ")");
        break;
      }
      session_.pointerDown(a);
      bool ok = tick() && drive(*from, *to, s.seconds);
      // Released also when the drag was interrupted; only an undisturbed one gets a frame to take
      // the release in.
      releaseAt(*to);
      if (ok) tick();
      say("drag " + la + " to " + lb + " (" + why + ")");
      break;
    }
    case BotStep::Action::Turn: {
      resolve(s.at, a, la, false);
      auto c = screenToWorld(engine_, a);
      if (!c) {
        say("turn around " + la + ": no camera (" + why + ")");
        break;
      }
      Vec2 pointer = polar(*c, s.radius, s.startAngle);
      auto start = worldToScreen(engine_, pointer);
      session_.pointerDown(*start);
      if (!tick()) {
        releaseAt(pointer);
        break;
      }
      // Turn the pointer itself around the point; the pressed object (if any) follows as it will.
      const int frames = std::max(1, static_cast<int>(std::lround(s.seconds / options_.dt)));
      bool ok = true;
      for (int i = 1; i <= frames && ok; ++i) {
        // Worked out from i and not summed up, so rounding does not build up and the last frame
        // lands on the full angle.
        pointer = polar(*c, s.radius, s.startAngle + s.degrees * (static_cast<float>(i) / frames));
        moveTo(pointer);
        ok = tick();
      }
      releaseAt(pointer);
      if (ok) tick();
      say("turn around " + la + " by " + num(s.degrees) + " degrees (" + why + ")");
      break;
    }
    case BotStep::Action::Wait:
      // Only sets the time; run() lets frames pass until then, and arriving in a new scene ends
      // the wait early.
      waitUntil_ = clock_ + s.seconds;
      say("wait " + num(s.seconds) + " s (" + why + ")");
      break;
    case BotStep::Action::Back:
      session_.backKey();
      say("back key (" + why + ")");
      tick();
      break;
    case BotStep::Action::Finish:
      say("the game is played through (" + why + ")");
      stop(Result::Finished, "played through to \"" + scene_ + "\" after " + num(static_cast<float>(clock_)) + " s");
      break;
  }
}

// --- The run ---------------------------------------------------------------------------------

Bot::Result Bot::run() {
  stopped_ = false;
  result_ = Result::Failed;
  reason_.clear();
  steps_ = 0;
  clock_ = 0;
  lastStep_.clear();
  visits_.clear();
  arrivals_ = 0;
  usedChoices_.clear();
  // The scene already loaded brings no new load to notice, so its arrival is made by hand.
  loadsSeen_ = engine_.scenesLoaded();
  arrive();
  while (!stopped_) {
    // Cleared at the start of each round, so that gestures can tell a change that happens during
    // them.
    sceneChanged_ = false;
    // Waiting, or (taking pictures) letting the scene be seen before acting.
    if (clock_ < waitUntil_ || (options_.sceneShown && !shownReported_)) {
      tick();
      continue;
    }
    if (closeAd()) continue;
    if (runScript()) continue;
    // The script check may have ended the run; no hint is followed after that.
    if (stopped_) break;
    if (followHint()) continue;
    tick();
  }
  // A run can end in the middle of a gesture, so a pointer still held is let go for whoever uses
  // the session next.
  if (engine_.input().pointerHeld()) session_.pointerUp(engine_.input().pointerPosition());
  return result_;
}

}  // namespace fizz
