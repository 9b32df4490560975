// The scene-written step hints. Runs after the frame's scripts (late), so a
// hint a station script pointed this frame is seen before this one decides.
#include "shell/StepHint.h"

#include <cmath>

#include "engine/camera.h"
#include "engine/collider.h"
#include "engine/engine.h"

namespace fizz {

// Every late frame this picks the first ready target and points the shared hand at it, or at a
// carry spot while a target is held, and otherwise takes its own hint down. The hand is shared
// through Indicator::last, so mine_ keeps a copy of what was last pointed here and comparing the
// two tells this hint from another script's. Stillness is judged from positions remembered between
// frames, so an object must be seen at the same place twice running before it counts.
FIZZ_REGISTER_SCRIPT(StepHint);

namespace {

// With an orthographicSize of 5, a tip up to 4.7 above or below the camera's centre is still in
// view.
constexpr float kViewMargin = 0.3f;  // a fingertip this near the edge counts as off screen
constexpr float kCueReach = 1.0f;    // the cue's distance from the fingertip
constexpr float kCueLift = 0.2f;

bool anyColliderOn(const SceneObject& o) {
  for (auto& c : o.components())
    if (auto* col = kindCast<Collider>(c.get()); col && col->enabled()) return true;
  return false;
}

// Alive, shown and with a collider that takes a press.
bool takesTouch(const SceneObject* o) {
  return o && o->activeInHierarchy() && !o->pendingDestroy() && anyColliderOn(*o);
}

// Without a main camera there are no edges to measure, so every point counts as visible.
bool inView(Engine& e, Vec2 p) {
  Camera* cam = e.mainCamera();
  if (!cam) return true;
  const Vec3 c = cam->object().transform().position();
  return std::fabs(p.x - c.x) <= cam->halfWidth() - kViewMargin &&
         std::fabs(p.y - c.y) <= cam->orthographicSize - kViewMargin;
}

Vec2 xy(Vec3 v) { return {v.x, v.y}; }

bool near(Vec2 a, Vec2 b) { return std::fabs(a.x - b.x) < 0.005f && std::fabs(a.y - b.y) < 0.005f; }

}  // namespace

void StepHint::describe(ClassBuilder<StepHint>& c) {
  c.field("targets", &StepHint::targets);
  c.field("tips", &StepHint::tips);
  c.field("angle", &StepHint::angle);
  c.field("bob", &StepHint::bob);
  c.field("dropTarget", &StepHint::dropTarget);
  c.field("carryTo", &StepHint::carryTo);
  c.field("carrySpots", &StepHint::carrySpots);
  c.field("carryAngle", &StepHint::carryAngle);
  c.field("carryBob", &StepHint::carryBob);
  c.field("over", &StepHint::over);
  c.field("maxY", &StepHint::maxY);
  c.field("waitFor", &StepHint::waitFor);
  c.field("waitX", &StepHint::waitX);
  c.field("within", &StepHint::within);
  c.field("waitHidden", &StepHint::waitHidden);
  c.field("cue", &StepHint::cue);
  c.field("rest", &StepHint::rest);
}

// Compared by value: a hint pointed elsewhere with the same start, bob and angle counts as this
// one too.
bool StepHint::ours() const {
  const Indicator::Hint& h = Indicator::last;
  return h.pointed && mine_.pointed && near(h.start, mine_.start) && near(h.bob, mine_.bob) && h.angle == mine_.angle;
}

// A listed hint is matched by its start point alone; its angle and bob play no part.
bool StepHint::free() const {
  const Indicator::Hint& h = Indicator::last;
  if (!h.pointed || ours()) return true;
  for (const Vec3& o : over)
    if (near(h.start, xy(o))) return true;
  return false;
}

// Each call overwrites the remembered position, so ask once per record and frame: a second call in
// the same frame would answer true even for a moving object. The first sight answers false.
bool StepHint::Seen::still(const SceneObject& o) {
  const Vec3 p = o.transform().position();
  const bool same = known && p == at;
  at = p;
  known = true;
  return same;
}

// A path "rack/bottle" with waitHidden "cap" is watched as "rack/bottle/cap". lateFrame calls this
// again when a list's length changes, which also forgets the remembered target and wait positions.
void StepHint::start() {
  targetSeen_.assign(targets.size(), Seen{});
  waitSeen_.assign(waitFor.size(), Seen{});
  waitChildren_.clear();
  for (const std::string& path : waitFor) waitChildren_.push_back(waitHidden.empty() ? "" : path + "/" + waitHidden);
}

bool StepHint::waitHolds() {
  if (waitFor.empty()) return true;
  bool any = false;
  for (std::size_t k = 0; k < waitFor.size(); ++k) {
    SceneObject* o = engine().findPath(waitFor[k]);
    if (!o || !o->activeInHierarchy()) {
      // Forgetting the position makes an object that comes back prove itself still again over two
      // frames.
      waitSeen_[k].known = false;
      continue;
    }
    const bool standing = waitSeen_[k].still(*o);  // every watched object is tracked each frame
    if (!standing || std::fabs(o->transform().position().x - waitX) > within) continue;
    if (!waitChildren_[k].empty()) {
      // A child that isn't found counts as hidden.
      const SceneObject* child = engine().findPath(waitChildren_[k]);
      if (child && child->activeSelf()) continue;
    }
    any = true;
  }
  return any;
}

void StepHint::show(Vec2 start, float turn, Vec2 bobTo, const SceneObject* dragFrom) {
  if (!(ours() && near(mine_.start, start) && near(mine_.bob, bobTo) && mine_.angle == turn)) {
    Indicator::pointTheHint(start, turn, bobTo);
    // Copied back from the Indicator so that ours() compares against what it really holds.
    mine_ = Indicator::last;
  }
  SceneObject* c = cue.get();
  if (!c) return;
  SceneObject* to = nullptr;
  // The drop target comes first; carryTo is searched only when that gives nothing.
  if (dragFrom && !dropTarget.empty()) to = engine().findPath(dropTarget);
  for (std::size_t k = 0; dragFrom && !to && k < carryTo.size(); ++k)
    if (SceneObject* o = engine().findPath(carryTo[k]); takesTouch(o)) to = o;
  if (!to) {
    if (c->activeSelf()) c->setActive(false);
    return;
  }
  // Beside the fingertip, turned towards the drop target.
  const Vec2 d = xy(to->transform().position()) - start;
  // For a target straight below, d = (0, -2) gives -90 degrees: the cue stands 1 down and 0.2 up,
  // at start.y - 0.8.
  const float a = std::atan2(d.y, d.x);
  c->transform().setPosition({start.x + std::cos(a) * kCueReach, start.y + std::sin(a) * kCueReach + kCueLift, 0});
  c->transform().setEulerAngles({0, 0, a * 180.0f / 3.14159265f});
  if (!c->activeSelf()) c->setActive(true);
}

void StepHint::drop() {
  if (SceneObject* c = cue.get(); c && c->activeSelf()) c->setActive(false);
  // Another script's hint is left up. This check reads mine_, so it must come before the clearing.
  if (ours()) Indicator::hideTheHint();
  mine_ = {};
}

void StepHint::lateFrame() {
  if (targetSeen_.size() != targets.size() || waitSeen_.size() != waitFor.size()) start();  // fields changed
  Engine& e = engine();
  const double now = e.time().time;
  const bool held = e.input().pointerHeld();
  SceneObject* pressed = held ? e.pressedObject() : nullptr;
  const bool waiting = waitHolds();
  SceneObject* ready = nullptr;
  Vec2 tip{};
  bool holdsTarget = false;
  for (std::size_t k = 0; k < targets.size(); ++k) {
    SceneObject* o = e.findPath(targets[k]);
    if (!o) {
      targetSeen_[k].known = false;
      continue;
    }
    if (pressed == o) holdsTarget = true;
    // Taken before the skip below, so targets after the chosen one keep their positions up to date
    // as well.
    const bool standing = targetSeen_[k].still(*o);
    if (ready || holdsTarget || !takesTouch(o) || !standing) continue;
    const Vec3 p = o->transform().position();
    const Vec3 off = k < tips.size() ? tips[k] : Vec3{};
    const Vec2 t{p.x + off.x, p.y + off.y};
    // maxY limits the object's own position, while the view check takes the fingertip.
    if (p.y > maxY || !inView(e, t)) continue;
    ready = o;
    tip = t;
  }
  SceneObject* to = dropTarget.empty() ? nullptr : e.findPath(dropTarget);
  // Worked out on its own line because the || below could skip the call and leave the position
  // stale.
  const bool dropStill = to && dropSeen_.still(*to);
  const bool dropOpen = dropTarget.empty() || (takesTouch(to) && dropStill);

  if (holdsTarget) {
    holding_ = true;
    // Renewed on each held frame, so the rest counts from the last one: held until 10.0 with rest
    // 0.6, the hint waits until 10.6.
    restUntil_ = now + rest;
    for (std::size_t k = 0; k < carryTo.size() && k < carrySpots.size(); ++k)
      if (takesTouch(e.findPath(carryTo[k]))) {
        if (free()) {
          const Vec2 s = xy(carrySpots[k]);
          show(s, carryAngle, s + xy(carryBob), nullptr);
        }
        return;
      }
    drop();
    return;
  }
  if (holding_) {
    holding_ = false;
    drop();  // let go: the carrying hint is done
  }
  // A press on anything else also blocks the hint, and the last line then takes it down.
  if (ready && waiting && dropOpen && now >= restUntil_ && !held) {
    if (free()) show(tip, angle, tip + xy(bob), ready);
    return;
  }
  if (mine_.pointed) drop();
}

}  // namespace fizz
