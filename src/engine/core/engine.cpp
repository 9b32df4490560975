// The engine's frame and objects: construction, creating, finding and
// destroying objects, the frame's passes, delayed calls, the overlay, and the
// end of frame. Handlers may create and destroy objects while they run, so
// every pass walks a snapshot of handles and checks each again before calling
// it; destruction and scene changes wait for the end of the frame. The scene
// catalogue and loading: engine_scenes.cpp; copies: engine_clone.cpp; input
// routing: engine_input.cpp.
#include "engine/engine.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/camera.h"
#include "engine/collider.h"
#include "engine/backend/draw_list.h"
#include "core/engine_parts.h"
#include "engine/backend/json_input.h"
#include "engine/log.h"
#include "engine/overlay_layer.h"
#include "engine/particles.h"
#include "motion/physics.h"
#include "core/pointer_router.h"
#include "engine/post_queue.h"
#include "engine/backend/scene_file.h"
#include "engine/script.h"
#include "engine/sequence.h"
#include "engine/services.h"
#include "engine/settings.h"
#include "engine/sound.h"
#include "engine/sprite.h"
#include "engine/ui.h"


namespace fizz {
namespace {
// The engine built last; game code reaches it through Engine::current(). Null before the first one
// and after a destructor has run.
Engine* gCurrent = nullptr;
constexpr std::size_t kSequencesReserved = 64;  // stories told at once; the busiest station tells a handful
}  // namespace

Engine::Engine(EngineConfig config)
    : config_(std::move(config)),
      random_(config_.seed),
      tweens_(std::make_unique<TweenEngine>()),
      physics_(std::make_unique<Physics>()),
      pointer_(std::make_unique<PointerRouter>(
          PointerRouter::World{&roots_, [this] { return viewport(); }, [this] { return mainCamera(); }})),
      drawList_(std::make_unique<DrawList>()),
      posts_(std::make_unique<PostQueue>()),
      overlayLayer_(std::make_unique<OverlayLayer>()) {
  // A function-local static runs its initialiser once, so a second engine in the same process does
  // not register the loaders again.
  static const bool loadersRegistered = [] {
    registerAnimationLoaders();
    registerParticleLoaders();
    return true;
  }();
  (void)loadersRegistered;
  // Set before the members below are filled, so code they run can already use Engine::current().
  gCurrent = this;
  // Room for what a busy frame lists, destroys or schedules, and for the
  // stories scripts tell at once (platform/sequence.h), so a steady frame
  // starts none of them by allocating.
  scratchScripts_.reserve(256);
  scratchComponents_.reserve(256);
  pendingDestroy_.reserve(64);
  scratchDoomed_.reserve(64);
  pendingComponentDestroy_.reserve(16);
  scratchDoomedComponents_.reserve(16);
  Sequence::reserve(kSequencesReserved);
  drawList_->items.reserve(2048);
  drawList_->text.reserve(1024);
  // A backend given in the config is only borrowed and must outlive the engine, whose components
  // still reach it while they are destroyed. Without one the engine makes and owns its own.
  // Settings and services follow the same pattern.
  if (config_.audio) {
    audio_ = config_.audio;
  } else {
    ownedAudio_ = std::make_unique<NullAudio>();
    audio_ = ownedAudio_.get();
  }
  if (config_.settings) {
    settings_ = config_.settings;
  } else {
    ownedSettings_ = Settings::inMemory();
    settings_ = ownedSettings_.get();
  }
  if (config_.services) {
    services_ = config_.services;
  } else {
    ownedServices_ = std::make_unique<RecordingServices>();
    services_ = ownedServices_.get();
  }
  windowSize_ = config_.windowSize;
  // Tweens draw from the engine's seeded generator, so they share one random sequence with
  // everything else that uses it.
  tweens_->setRandom([this] { return random_.uniform(); });
}

Engine::~Engine() {
  gCurrent = this;  // components reach the audio backend while they go
  roots_.clear();
  gCurrent = nullptr;
}

Engine& Engine::current() {
  if (!gCurrent) {
    Log::error("no engine is running: create a fizz::Engine before using game objects");
    std::abort();
  }
  return *gCurrent;
}
Engine* Engine::currentOrNull() { return gCurrent; }

// --- Objects -------------------------------------------------------------------

SceneObject& Engine::createObject(std::string name, SceneObject* parent) {
  auto obj = std::make_unique<SceneObject>(*this, std::move(name));
  SceneObject* raw = obj.get();
  if (parent) {
    obj->parent_ = parent;
    // A child takes over whether its parent belongs to the scene, and goes live only if the parent
    // is live. A new root is always attached and live.
    obj->attached_ = parent->attached_;
    parent->children_.push_back(std::move(obj));
    raw->refreshLive(parent->live_);
  } else {
    obj->attached_ = true;
    roots_.push_back(std::move(obj));
    raw->refreshLive(true);
  }
  return *raw;
}

// Marks the whole subtree at once, so find() and the frame's passes skip it from now on, but
// queues only its top. A child queued earlier by itself is harmless: if its parent goes first, its
// handle is empty when its turn comes.
void Engine::destroy(SceneObject& object) {
  if (object.pendingDestroy_) return;
  auto mark = [](SceneObject& o) { o.pendingDestroy_ = true; };
  forEachInTree(object, mark);
  pendingDestroy_.push_back(&object);
}

// Unlike an object, a component gets no mark: it stays in use until the end of the frame.
void Engine::destroy(Component& component) { pendingComponentDestroy_.push_back(&component); }

void Engine::destroyNow(SceneObject& object) {
  // Leaving the live hierarchy first: sounds stop, particles clear.
  object.activeSelf_ = false;
  object.refreshLive(false);
  auto& list = object.parent_ ? object.parent_->children_ : roots_;
  auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &object; });
  if (it == list.end()) return;
  // Taken out of the list before it dies, so whatever its destructors reach finds a list without
  // it.
  std::unique_ptr<SceneObject> gone = std::move(*it);
  list.erase(it);
  gone.reset();
}

// Finds visible objects only, depth first in root order, and returns the first whose whole path
// fits. A leading slash limits the first name to the roots.
SceneObject* Engine::find(std::string_view nameOrPath) const {
  if (nameOrPath.empty()) return nullptr;
  std::string_view first = nameOrPath, rest;
  bool fromRoot = false;
  if (first.front() == '/') {
    fromRoot = true;
    first.remove_prefix(1);
  }
  if (const std::size_t slash = first.find('/'); slash != std::string_view::npos) {
    // "A/B/C" splits into the first name "A", which the search looks for, and the rest "B/C",
    // which finishPath follows.
    rest = first.substr(slash + 1);
    first = first.substr(0, slash);
  }
  auto visible = [](const SceneObject& o) { return o.activeInHierarchy() && !o.pendingDestroy(); };
  auto finishPath = [&](SceneObject* start) -> SceneObject* {
    SceneObject* at = start;
    std::string_view r = rest;
    while (at && !r.empty()) {
      const std::size_t slash = r.find('/');
      // Takes one name per turn. For "B/C" it looks up "B", cuts the text to "C", looks that up
      // and stops, as no slash is left. A hidden or doomed object on the way ends the path with
      // null.
      at = at->findChild(r.substr(0, slash));
      if (at && !visible(*at)) at = nullptr;
      if (slash == std::string_view::npos) break;
      r.remove_prefix(slash + 1);
    }
    return at;
  };
  SceneObject* found = nullptr;
  auto search = [&](auto& self, SceneObject& o) -> bool {  // recursive without a std::function (no allocation)
    // A hidden object closes its whole subtree to the search.
    if (!visible(o)) return false;
    // A fitting name alone does not end the search. If the rest of the path fails below this
    // object, its children and the later roots are still tried.
    if (o.name() == first)
      if (SceneObject* f = finishPath(&o)) {
        found = f;
        return true;
      }
    if (fromRoot) return false;
    for (std::size_t i = 0; i < o.childCount(); ++i)
      if (self(self, *o.child(i))) return true;
    return false;
  };
  for (auto& r : roots_)
    if (search(search, *r)) break;
  return found;
}

// Unlike find(), this matches the first name against roots only and tests neither visibility nor
// pending destruction, so it also reaches a hidden root. If one root lacks the rest of the path,
// the next root of that name is tried.
SceneObject* Engine::findPath(std::string_view path) const {
  if (!path.empty() && path.front() == '/') path.remove_prefix(1);
  const std::size_t slash = path.find('/');
  const std::string_view first = path.substr(0, slash);
  for (auto& r : roots_) {
    if (r->name() != first) continue;
    if (slash == std::string_view::npos) return r.get();
    if (SceneObject* c = r->findChild(path.substr(slash + 1))) return c;
  }
  return nullptr;
}

Camera* Engine::mainCamera() const {
  // The answer is kept while it stays right: a live, enabled "Main Camera".
  auto usable = [](const Camera* c) {
    return c && c->enabled() && c->object().activeInHierarchy() && !c->object().pendingDestroy();
  };
  Camera* cached = mainCamera_.get();
  // Only a camera on an object named "Main Camera" is answered from the cache. A fallback camera
  // is searched for anew on each call, so a proper main camera that appears later takes over at
  // once.
  if (usable(cached) && cached->object().name() == "Main Camera") return cached;
  Camera* first = nullptr;
  Camera* named = nullptr;
  auto look = [&](SceneObject& o) {
    if (named) return;
    if (auto* c = o.get<Camera>(); usable(c)) {
      if (o.name() == "Main Camera") named = c;
      else if (!first) first = c;
    }
  };
  for (std::size_t i = 0; i < roots_.size() && !named; ++i) forEachLive(*roots_[i], look);
  mainCamera_ = named ? named : first;
  return mainCamera_.get();
}

void Engine::forEachObject(const std::function<void(SceneObject&)>& fn) const {
  // Walks by index, as fn may add roots and make the vector move its storage.
  for (std::size_t i = 0; i < roots_.size(); ++i) forEachInTree(*roots_[i], fn);
}

// --- Frame ---------------------------------------------------------------------

void Engine::collectScripts() {
  scratchScripts_.clear();
  auto collect = [this](SceneObject& o) {
    if (!o.activeInHierarchy() || o.pendingDestroy()) return;
    // Disabled scripts are listed too. Each pass asks runnable() right before its call, because an
    // earlier handler may have changed the answer since.
    for (auto& c : o.components())
      if (c->hasKind(kKindScript)) scratchScripts_.push_back(static_cast<Script*>(c.get()));
  };
  for (std::size_t i = 0; i < roots_.size(); ++i) forEachLive(*roots_[i], collect);
}

void Engine::runStarts() {
  collectScripts();
  for (auto& h : scratchScripts_) {
    Script* s = h.get();
    if (!runnable(s) || !s->awoken_ || s->started_) continue;
    // Set before the call, so start() cannot run twice. A script created by a start handler is not
    // in this snapshot and starts next frame.
    s->started_ = true;
    s->start();
  }
}

void Engine::step(float dt) {
  // A broken or negative step counts as no time, so the clock never runs backwards.
  if (!std::isfinite(dt) || dt < 0) dt = 0;
  // Done each frame because a pause holder may have been destroyed without releasing; its pause
  // ends here.
  refreshTimeScale();
  time_.unscaledDeltaTime = dt;
  // With dt 0.02 and scale 0.5 the game advances 0.01; with a pause holder it advances 0. Handlers
  // still run while paused, and audio and overlay panels get the unscaled dt.
  time_.deltaTime = dt * time_.timeScale;
  time_.time += time_.deltaTime;
  ++time_.frameCount;
  audio_->update(dt);

  // 0. Overlay panels advance (the ad network delivers its events), then posted calls.
  overlayLayer_->update(dt);
  posts_->runPosted(time_.frameCount);
  // 1. Start handlers.
  runStarts();
  // 2. Input.
  pointer_->route(input_, *overlayLayer_);
  // 3. Physics and touches.
  pointer_->deliver(physics_->step(*this, time_.deltaTime));
  // 4. Frame handlers.
  collectScripts();
  // Listed afresh, since starts, input and touches may have created or removed objects. A script
  // created after the start pass is listed but has not started, so it gets no frame call yet.
  for (auto& h : scratchScripts_) {
    Script* s = h.get();
    if (runnable(s) && s->started_) s->frame();
  }
  // 5. Tweens, then animation and particles.
  tweens_->update(time_.deltaTime);
  advanceComponents(time_.deltaTime);
  // 6. Delayed calls.
  delays_.runDue(time_.time);
  // 7. Late frame handlers.
  collectScripts();
  for (auto& h : scratchScripts_) {
    Script* s = h.get();
    if (runnable(s) && s->started_) s->lateFrame();
  }
  // 8. Drawing.
  buildDrawList();
  // 9. End of frame.
  endOfFrame();
}

void Engine::advanceComponents(float dt) {
  scratchComponents_.clear();
  auto collect = [this](SceneObject& o) {
    if (!o.activeInHierarchy() || o.pendingDestroy()) return;
    for (auto& c : o.components())
      if (c->enabled() && c->hasKind(kKindAdvances)) scratchComponents_.push_back(c.get());
  };
  for (std::size_t i = 0; i < roots_.size(); ++i) forEachLive(*roots_[i], collect);
  for (Component* c : scratchComponents_) c->advance(dt);
}

void Engine::post(std::string_view label, PostedCall fn) { posts_->post(label, std::move(fn)); }
PostQueue& Engine::posts() { return *posts_; }
const PostQueue& Engine::posts() const { return *posts_; }
OverlayLayer& Engine::overlayLayer() { return *overlayLayer_; }

SceneObject* Engine::pressedObject() const { return pointer_->pressedObject(); }
SceneObject* Engine::hitTest(Vec2 screen) const { return pointer_->hitTest(screen); }

void Engine::setTimeScale(float scale) {
  // An invalid scale falls back to 1, not to the previous value. Zero is valid and stops game
  // time.
  timeScale_ = std::isfinite(scale) && scale >= 0 ? scale : 1;
  refreshTimeScale();
}

void Engine::holdPause(Component& holder) {
  // A holder counts once however often it asks, so a single release is enough. With two holders,
  // time stands still until both are gone.
  for (const Handle<Component>& h : pauseHolders_)
    if (h.get() == &holder) return;
  pauseHolders_.emplace_back(&holder);
  refreshTimeScale();
}

void Engine::releasePause(const Component& holder) {
  std::erase_if(pauseHolders_, [&](const Handle<Component>& h) { return h.get() == &holder; });
  refreshTimeScale();
}

std::size_t Engine::pauseHolders() {
  // Holders destroyed while holding are dropped before counting.
  std::erase_if(pauseHolders_, [](const Handle<Component>& h) { return !h.get(); });
  return pauseHolders_.size();
}

// The pause leaves timeScale_ untouched, so a game running at 0.5 goes on at 0.5 afterwards.
void Engine::refreshTimeScale() { time_.timeScale = pauseHolders() ? 0 : timeScale_; }

void Engine::invoke(Script& script, std::string method, float delay) {
  // The name is checked now, while the caller is known, rather than when the call falls due.
  if (!script.classDesc().method(method)) {
    Log::warn(std::string("delayed call of unknown method \"") + method + "\" on " + script.typeName());
    return;
  }
  if (!std::isfinite(delay) || delay < 0) delay = 0;
  // Due in scaled game time, so a pause holds the call back too. A zero delay runs in this frame's
  // delayed pass if that is still to come, otherwise in the next frame's.
  delays_.add(script, std::move(method), time_.time + delay);
}

// --- Drawing -------------------------------------------------------------------------

void Engine::setWindowSize(Vec2 pixels) {
  // An unusable size, such as 0 by 0, is ignored and the last good one stays, so the viewport
  // never divides up an empty window.
  if (std::isfinite(pixels.x) && std::isfinite(pixels.y) && pixels.x >= 1 && pixels.y >= 1) windowSize_ = pixels;
}

Viewport Engine::viewport() const {
  const Camera* cam = mainCamera();
  // Without a usable camera the picture keeps an aspect of 1.5.
  return Viewport::letterbox(windowSize_.x, windowSize_.y, cam ? cam->aspect : 1.5f);
}

void Engine::drawOverlay(const Art& texture, Color color, int depth) {
  if (!inOverlayPass_) {
    Log::warnOnce("overlay-outside", "drawOverlay called outside the drawing pass; ignored");
    return;
  }
  // The last value is the number of overlays already listed (0, 1, 2 and so on), which records the
  // call order.
  overlays_.push_back({ArtTable::intern(texture.path), color, depth, overlays_.size()});
}

// --- End of frame ---------------------------------------------------------------------

void Engine::endOfFrame() {
  if (!pendingComponentDestroy_.empty()) {
    std::vector<Handle<Component>>& comps = scratchDoomedComponents_;
    // Swapping empties the queue before the walk: a destroy() made during removal joins the other
    // list and cannot disturb this loop. Both vectors keep their storage for later frames.
    comps.swap(pendingComponentDestroy_);
    for (auto& h : comps)
      if (Component* c = h.get()) c->object().remove(c);
    comps.clear();
  }
  if (!pendingDestroy_.empty()) {
    std::vector<ObjectHandle>& doomed = scratchDoomed_;
    // Objects go after single components, so an object whose destruction was asked for during the
    // component pass still goes in this frame.
    doomed.swap(pendingDestroy_);
    for (auto& h : doomed)
      if (SceneObject* o = h.get()) destroyNow(*o);
    doomed.clear();
    // Tweens and calls aimed at the destroyed objects are swept out now rather than kept until
    // they would fall due.
    tweens_->dropDead();
    delays_.dropDead();
  }
  // A requested scene load: the latest due request wins.
  if (!loader_.idle()) {
    if (std::optional<SceneLoader::Load> due = loader_.takeDue()) {
      performLoad(*due);
      tweens_->dropDead();
      delays_.dropDead();
    }
  }
}

void Engine::resetProcess() {
  // Pending loads and destructions are dropped first, as they concern objects about to go.
  loader_.clear();
  pendingDestroy_.clear();
  pendingComponentDestroy_.clear();
  while (!roots_.empty()) destroyNow(*roots_.back());
  // Cleared after the objects, so anything their teardown scheduled goes as well.
  tweens_->clear();
  physics_->clear();
  delays_.clear();
  pointer_->forget();
  input_ = Input{};
  time_ = FrameTime{};
  timeScale_ = 1;
  pauseHolders_.clear();
  // Seeding again makes the random sequence begin as it did in the constructor.
  random_.seed(config_.seed);
  sceneName_.clear();
  // Class-level script state is reset after the objects are gone, so their destructors cannot
  // alter the fresh values.
  ScriptRegistry::instance().resetAllState();
  posts_->clear();
  overlayLayer_->newProcess();
  Log::resetOnce();
}

}  // namespace fizz
