// The engine's frame, scene management and input routing. Handlers may
// create and destroy objects while they run, so every pass walks a snapshot
// of handles and checks each again before calling it; destruction and scene
// changes wait for the end of the frame.
#include "platform/engine.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>

#include <nlohmann/json.hpp>

#include "platform/camera.h"
#include "platform/collider.h"
#include "platform/log.h"
#include "platform/particles.h"
#include "platform/physics.h"
#include "platform/scene_file.h"
#include "platform/script.h"
#include "platform/services.h"
#include "platform/settings.h"
#include "platform/sound.h"
#include "platform/sprite.h"
#include "platform/ui.h"

namespace fizz {
namespace {
// Owns the tree of scene objects and moves it through time. Scene files and instantiate bring
// objects in, linked and placed before their scripts awake through one queue. Each step then
// starts new scripts, routes pointer events and touches, runs the handlers, tweens and delayed
// calls, and ends by carrying out the destructions and scene loads requested meanwhile. Code
// without an engine at hand reaches it through gCurrent, which the constructor sets and the
// destructor clears.
Engine* gCurrent = nullptr;

// Accepts a non-empty path that does not start with a slash, has no part equal to ".." and holds
// no null character, at which a C file call would cut it short. Only whole parts count:
// "art/..b.svg" passes and "art/../b.svg" does not.
bool safeRelative(std::string_view rel) {
  if (rel.empty() || rel.front() == '/') return false;
  std::size_t start = 0;
  while (start <= rel.size()) {
    const std::size_t slash = rel.find('/', start);
    const std::string_view part = rel.substr(start, slash == std::string_view::npos ? rel.npos : slash - start);
    if (part == "..") return false;
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return rel.find('\0') == std::string_view::npos;
}


}  // namespace

// nullptr means the object lies outside the copied tree, which lets a caller tell outer references
// from those to be redirected to the copy.
SceneObject* RefMap::object(SceneObject* old) const {
  for (auto& [from, to] : objects)
    if (from == old) return to;
  return nullptr;
}
Component* RefMap::component(Component* old) const {
  for (auto& [from, to] : components)
    if (from == old) return to;
  return nullptr;
}

Engine::Engine(EngineConfig config)
    : config_(std::move(config)),
      random_(config_.seed),
      tweens_(std::make_unique<TweenEngine>()),
      physics_(std::make_unique<Physics>()) {
  // The loader registry belongs to the process, so a second engine must not need to register
  // again; the static runs the lambda just once.
  static const bool loadersRegistered = [] {
    registerAnimationLoaders();
    registerParticleLoaders();
    return true;
  }();
  (void)loadersRegistered;
  gCurrent = this;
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
  // Tweens draw from the engine's own seeded generator, so their random values follow from
  // config_.seed and the order of draws.
  tweens_->setRandom([this] { return random_.uniform(); });
}

Engine::~Engine() {
  gCurrent = this;  // components reach the audio backend while they go
  // Objects go here by hand, before the members they may use are destroyed in their turn.
  roots_.clear();
  gCurrent = nullptr;
}

// Aborts instead of returning when there is no engine, so callers need no check; currentOrNull is
// for those that can do without one.
Engine& Engine::current() {
  if (!gCurrent) {
    Log::error("no engine is running: create a fizz::Engine before using game objects");
    std::abort();
  }
  return *gCurrent;
}
Engine* Engine::currentOrNull() { return gCurrent; }

// --- Data --------------------------------------------------------------------

std::string Engine::resolveData(std::string_view relative) const {
  // Folders are tried in their configured order and the first that has the file wins, so an
  // earlier folder can override a later one. An empty result means refused or not found; passing
  // ec turns file system errors into "not found" instead of exceptions.
  if (!safeRelative(relative)) return {};
  std::error_code ec;
  for (const std::string& dir : config_.dataDirs) {
    std::filesystem::path p = std::filesystem::path(dir) / std::string(relative);
    if (std::filesystem::is_regular_file(p, ec)) return p.string();
  }
  return {};
}

bool Engine::loadProject() {
  const std::string file = resolveData("scenes/project.json");
  if (file.empty()) {
    Log::error("scenes/project.json not found in the data folders");
    return false;
  }
  std::ifstream in(file);
  // With exceptions switched off a syntax error gives a discarded value, which is tested next.
  nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    Log::error(file + ": not a JSON object");
    return false;
  }
  // The list is replaced, not extended. A faulty entry below is logged and skipped, and the others
  // still count.
  scenes_.clear();
  if (j.contains("scenes") && j["scenes"].is_array()) {
    for (std::size_t i = 0; i < j["scenes"].size(); ++i) {
      const auto& s = j["scenes"][i];
      if (!s.is_object() || !s.contains("name") || !s["name"].is_string() || !s.contains("file") ||
          !s["file"].is_string()) {
        Log::error(file + ": /scenes/" + std::to_string(i) + ": needs a \"name\" and a \"file\" text");
        continue;
      }
      scenes_.push_back({s["name"].get<std::string>(), s["file"].get<std::string>()});
    }
  }
  if (j.contains("sortingLayers") && j["sortingLayers"].is_array()) {
    std::vector<std::string> layers;
    for (auto& l : j["sortingLayers"])
      if (l.is_string()) layers.push_back(l.get<std::string>());
    // The order of the names matters: spriteRank compares layers by their index in this list.
    SortingLayers::set(std::move(layers));
  }
  // Sound clips made at build time: assets/sound/clips.json.
  if (const std::string clips = resolveData("assets/sound/clips.json"); !clips.empty()) {
    std::ifstream cin(clips);
    nlohmann::json c = nlohmann::json::parse(cin, nullptr, false);
    if (!c.is_discarded() && c.contains("clips") && c["clips"].is_object()) {
      const std::string folder = std::filesystem::path(clips).parent_path().string();
      for (auto& [name, info] : c["clips"].items()) {
        if (!info.is_object() || !info.contains("file") || !info["file"].is_string()) continue;
        ClipRegistry::Info ci;
        // A clip's file is relative to the folder of clips.json, not to the data folder.
        ci.file = folder + "/" + info["file"].get<std::string>();
        if (info.contains("length") && info["length"].is_number()) ci.length = info["length"].get<float>();
        ClipRegistry::add(name, ci);
      }
    } else {
      Log::warn(clips + ": not a clip list; sounds are silent");
    }
  } else {
    Log::warn("assets/sound/clips.json not found; sounds are silent");
  }
  // Missing sounds are only warned about, but a project without one usable scene entry counts as
  // failed.
  return !scenes_.empty();
}

// The pointer leads into scenes_, so it is good only until loadProject fills that list again.
const SceneEntry* Engine::sceneEntry(std::string_view name) const {
  for (auto& s : scenes_)
    if (s.name == name) return &s;
  return nullptr;
}

// --- Scenes ------------------------------------------------------------------

bool Engine::loadScene(std::string_view name) {
  const SceneEntry* e = sceneEntry(name);
  if (!e) {
    Log::warn("scene \"" + std::string(name) + "\" is not in the build's scene list");
    return false;
  }
  // Only queued: with 0 frames left it is carried out by the next endOfFrame, so the calling
  // script can finish its handler. True means the name is known, not that the file can be read.
  pendingLoads_.push_back({e->name, e->file, 0});
  return true;
}

bool Engine::loadSceneAsync(std::string_view name) {
  const SceneEntry* e = sceneEntry(name);
  if (!e) {
    Log::warn("scene \"" + std::string(name) + "\" is not in the build's scene list");
    return false;
  }
  // Waits one frame end longer than loadScene. Requested during frame 10, it is counted down from
  // 1 to 0 at the end of that frame and performed at the end of frame 11.
  pendingLoads_.push_back({e->name, e->file, 1});
  if (onSceneRequested) onSceneRequested(e->name);
  return true;
}

void Engine::loadSceneFile(std::string path, std::string sceneName) {
  // Without a name the file's stem is used, so "levels/Lab.json" becomes "Lab".
  if (sceneName.empty()) sceneName = std::filesystem::path(path).stem().string();
  // The last value marks the path as complete, so performLoad does not search the data folders for
  // it.
  pendingLoads_.push_back({std::move(sceneName), std::move(path), 0, true});
}

bool Engine::loadSceneNow(std::string_view name) {
  const SceneEntry* e = sceneEntry(name);
  if (!e) {
    Log::warn("scene \"" + std::string(name) + "\" is not in the build's scene list");
    return false;
  }
  // Replaces the scene before returning. A script's handler should use loadScene instead, since
  // this call would free the script's own object in mid-handler unless its root is kept across
  // loads.
  const std::string file = resolveData(e->file);
  if (file.empty()) {
    Log::error("scene \"" + e->name + "\": file " + e->file + " not found");
    return false;
  }
  return buildScene(file, e->name);
}

bool Engine::loadSceneFileNow(const std::string& path, std::string sceneName) {
  if (sceneName.empty()) sceneName = std::filesystem::path(path).stem().string();
  return buildScene(path, sceneName);
}

void Engine::performLoad(const PendingLoad& load) {
  std::string file;
  if (load.fullPath) {
    file = load.file;
  } else {
    file = resolveData(load.file);
    if (file.empty()) {
      Log::error("scene \"" + load.name + "\": file " + load.file + " not found; staying in \"" + sceneName_ + "\"");
      return;
    }
  }
  buildScene(file, load.name);
}

bool Engine::buildScene(const std::string& file, const std::string& name) {
  LoadContext ctx(*this, file);
  // The new tree is read completely while the old scene still stands, so an error in the file
  // leaves the running scene untouched.
  auto built = readSceneFile(*this, file, ctx);
  if (!ctx.ok()) {
    for (auto& e : ctx.errors()) Log::error(e.message());
    Log::error("scene \"" + name + "\" not loaded; play goes on in \"" + sceneName_ + "\"");
    return false;
  }
  // Replace the current scene: everything not kept goes now.
  std::vector<SceneObject*> doomed;
  for (auto& r : roots_)
    if (!r->survivesLoads_) doomed.push_back(r.get());
  // Destroyed in a second loop because destroyNow erases from roots_, which would upset a loop
  // over that list.
  for (SceneObject* o : doomed) destroyNow(*o);
  pendingDestroy_.clear();
  // A press begun in the old scene ends here, so the coming release is sent to no object, not even
  // to one that survived the load.
  pressed_ = nullptr;
  pressedButton_ = nullptr;
  pressActive_ = false;

  // Every object is live before any awake runs, so awake can find them all.
  deferAwake_ = true;
  for (auto& r : built) adopt(std::move(r));
  deferAwake_ = false;
  runAwakeQueue();

  // Set after the awake handlers have run, so during them sceneName_ still holds the previous
  // scene's name.
  sceneName_ = name;
  ++scenesLoaded_;
  if (onSceneLoaded) onSceneLoaded(name);
  return true;
}

// Takes ownership of a root. The whole tree is marked attached and already stands in roots_ before
// it goes live, so code run by refreshLive finds it in place.
void Engine::adopt(std::unique_ptr<SceneObject> root) {
  SceneObject* raw = root.get();
  root->parent_ = nullptr;
  roots_.push_back(std::move(root));
  auto markAttached = [](SceneObject& o) { o.attached_ = true; };
  forEachInTree(*raw, markAttached);
  raw->refreshLive(true);
}

// Runs awake at most once per script. While deferAwake_ is set the script is only queued, and
// runAwakeQueue makes the call later.
void Engine::awakeScript(Script& script) {
  if (script.awoken_) return;
  if (deferAwake_) {
    awakeQueue_.push_back(&script);
    return;
  }
  // Set before the call, so an awake that leads back here does not run a second time.
  script.awoken_ = true;
  script.awake();
}

// The queue is copied to handles and emptied first, because an awake may create, hide or destroy
// objects. A script hidden by an earlier awake is skipped with awoken_ still false, so it can
// awake later.
void Engine::runAwakeQueue() {
  std::vector<Handle<Script>> queue(awakeQueue_.begin(), awakeQueue_.end());
  awakeQueue_.clear();
  for (auto& h : queue) {
    Script* s = h.get();
    if (!s || s->awoken_ || !s->object().activeInHierarchy()) continue;
    s->awoken_ = true;
    s->awake();
  }
}

// buildScene looks at this mark on roots only, and a child would go with its root anyway, so a
// child is refused with a warning.
void Engine::keepAcrossLoads(SceneObject& object) {
  SceneObject* root = &object;
  if (root->parent_) {
    Log::warn("\"" + object.path() + "\" is not a root object; only roots survive scene loads");
    return;
  }
  root->survivesLoads_ = true;
}

// --- Objects -------------------------------------------------------------------

SceneObject& Engine::createObject(std::string name, SceneObject* parent) {
  auto obj = std::make_unique<SceneObject>(*this, std::move(name));
  SceneObject* raw = obj.get();
  if (parent) {
    obj->parent_ = parent;
    // A child takes its attached state from the parent, so an object made under a detached tree
    // stays detached.
    obj->attached_ = parent->attached_;
    parent->children_.push_back(std::move(obj));
    // Comes after the object is in its parent's list, so code run on going live sees the finished
    // link.
    raw->refreshLive(parent->live_);
  } else {
    obj->attached_ = true;
    roots_.push_back(std::move(obj));
    raw->refreshLive(true);
  }
  return *raw;
}

namespace {
// Copies an object, its components and its children, depth first, and records each original with
// its copy. The result belongs to no scene yet; instantiate links it in and corrects the
// references.
std::unique_ptr<SceneObject> cloneTree(Engine& engine, const SceneObject& src, RefMap& map) {
  auto copy = std::make_unique<SceneObject>(engine, src.name());
  // const is cast away only because the map stores plain pointers; RefMap compares the originals
  // and does not change them.
  map.objects.push_back({const_cast<SceneObject*>(&src), copy.get()});
  copy->setActive(src.activeSelf());
  copy->transform().setLocalPosition(src.transform().localPosition());
  copy->transform().setLocalEulerAngles(src.transform().rawLocalEulerAngles());
  copy->transform().setLocalScale(src.transform().localScale());
  for (auto& c : src.components()) {
    Component* added = copy->attach(c->clone());
    map.components.push_back({c.get(), added});
  }
  for (std::size_t i = 0; i < src.childCount(); ++i) {
    auto child = cloneTree(engine, *src.child(i), map);
    copy->adoptChild(std::move(child));
  }
  return copy;
}
}  // namespace

SceneObject& Engine::instantiate(const SceneObject& original, Vec3 worldPosition, Vec3 worldEuler,
                                 SceneObject* parent) {
  RefMap map;
  auto copy = cloneTree(*this, original, map);
  copy->setName(original.name() + "(Clone)");
  // Needs the complete map: a component may refer to a child that was copied after it.
  for (auto& [from, to] : map.components) to->remapRefs(map);
  SceneObject* raw = copy.get();
  // Holds back awake until the copy is linked and placed, so a handler reads the final position
  // and finds its parent.
  deferAwake_ = true;
  if (parent) {
    raw->parent_ = parent;
    parent->children_.push_back(std::move(copy));
    auto markAttached = [attached = parent->attached_](SceneObject& o) { o.attached_ = attached; };
    forEachInTree(*raw, markAttached);
    // World values can be set only after the parent link, from which the local ones follow. The
    // root branch sets local values directly, since without a parent both are the same.
    raw->transform().setPosition(worldPosition);
    raw->transform().setEulerAngles(worldEuler);
    raw->refreshLive(parent->live_);
  } else {
    raw->transform().setLocalPosition(worldPosition);
    raw->transform().setLocalEulerAngles(worldEuler);
    adopt(std::move(copy));
  }
  deferAwake_ = false;
  runAwakeQueue();
  return *raw;
}

// Marks the whole tree at once, so handlers still to come in this frame skip it, but queues only
// the top object because the children go with it. A second call for a marked object does nothing.
void Engine::destroy(SceneObject& object) {
  if (object.pendingDestroy_) return;
  auto mark = [](SceneObject& o) { o.pendingDestroy_ = true; };
  forEachInTree(object, mark);
  pendingDestroy_.push_back(&object);
}

// Unlike an object, a component gets no mark and goes on working until endOfFrame removes it.
void Engine::destroy(Component& component) { pendingComponentDestroy_.push_back(&component); }

void Engine::destroyNow(SceneObject& object) {
  // Leaving the live hierarchy first: sounds stop, particles clear.
  object.activeSelf_ = false;
  object.refreshLive(false);
  // The owner is the parent's child list or roots_. An object found in neither is left alone,
  // although it has already been switched off above.
  auto& list = object.parent_ ? object.parent_->children_ : roots_;
  auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &object; });
  if (it == list.end()) return;
  // Taken out of the list before it is freed, so code run by its destructors meets a list that is
  // already whole again.
  std::unique_ptr<SceneObject> gone = std::move(*it);
  list.erase(it);
  gone.reset();
}

// Searches visible objects depth first for the first name, then follows the rest of the path from
// there. "Rack/Cap" matches a Rack at any depth, while "/Rack/Cap" matches a root only. When a
// Rack has no visible Cap, the search goes on to the next Rack.
SceneObject* Engine::find(std::string_view nameOrPath) const {
  if (nameOrPath.empty()) return nullptr;
  std::string_view first = nameOrPath, rest;
  bool fromRoot = false;
  if (first.front() == '/') {
    fromRoot = true;
    first.remove_prefix(1);
  }
  if (const std::size_t slash = first.find('/'); slash != std::string_view::npos) {
    rest = first.substr(slash + 1);
    first = first.substr(0, slash);
  }
  auto visible = [](const SceneObject& o) { return o.activeInHierarchy() && !o.pendingDestroy(); };
  auto finishPath = [&](SceneObject* start) -> SceneObject* {
    SceneObject* at = start;
    std::string_view r = rest;
    while (at && !r.empty()) {
      const std::size_t slash = r.find('/');
      at = at->findChild(r.substr(0, slash));
      // Each step of the path must be visible, not just the last one.
      if (at && !visible(*at)) at = nullptr;
      if (slash == std::string_view::npos) break;
      r.remove_prefix(slash + 1);
    }
    return at;
  };
  SceneObject* found = nullptr;
  auto search = [&](auto& self, SceneObject& o) -> bool {  // recursive without a std::function (no allocation)
    // A hidden object ends the search of its whole branch, so its children are not found either.
    if (!visible(o)) return false;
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

// Starts at the roots and makes no visibility check, so unlike find it can reach hidden objects.
// If several roots share the name, the first with the rest of the path wins.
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
  // A camera of another name is used as a fallback but not accepted from the cache, so the search
  // runs again on each call and a "Main Camera" that appears later takes over.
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
  // Walks by index because fn may add roots and so move the vector's storage; roots added on the
  // way are visited too.
  for (std::size_t i = 0; i < roots_.size(); ++i) forEachInTree(*roots_[i], fn);
}

// --- Frame ---------------------------------------------------------------------

namespace {
// Asked right before each handler call, since an earlier handler in the same pass may have
// disabled, hidden or destroyed the script.
bool runnable(const Script* s) {
  return s && s->enabled() && s->object().activeInHierarchy() && !s->object().pendingDestroy();
}
}  // namespace

void Engine::collectScripts() {
  scratchScripts_.clear();
  auto collect = [this](SceneObject& o) {
    if (!o.activeInHierarchy() || o.pendingDestroy()) return;
    // Disabled scripts are collected as well and filtered only at the call, so one enabled by an
    // earlier handler still runs in this pass.
    for (auto& c : o.components())
      if (auto* s = dynamic_cast<Script*>(c.get())) scratchScripts_.push_back(s);
  };
  for (std::size_t i = 0; i < roots_.size(); ++i) forEachLive(*roots_[i], collect);
}

// A script needs awake before start, and start before its frame handlers. One created during this
// pass is not in the snapshot, so it starts in the next step.
void Engine::runStarts() {
  collectScripts();
  for (auto& h : scratchScripts_) {
    Script* s = h.get();
    if (!runnable(s) || !s->awoken_ || s->started_) continue;
    s->started_ = true;
    s->start();
  }
}

void Engine::step(float dt) {
  // An unusable time becomes a step of 0, which keeps NaN and backward jumps out of the running
  // clock.
  if (!std::isfinite(dt) || dt < 0) dt = 0;
  time_.unscaledDeltaTime = dt;
  // With dt 0.02 and a scale of 0.5 the game advances by 0.01. A scale of 0 halts game time while
  // handlers still run.
  time_.deltaTime = dt * time_.timeScale;
  time_.time += time_.deltaTime;
  ++time_.frameCount;
  // Audio gets the unscaled time, so sounds go on during slow motion or a pause.
  audio_->update(dt);

  // 1. Start handlers.
  runStarts();
  // 2. Input.
  processInput();
  // 3. Physics and touches.
  deliverTouches();
  // 4. Frame handlers.
  collectScripts();
  for (auto& h : scratchScripts_) {
    Script* s = h.get();
    // started_ keeps out scripts created by this step's input or touches; their first frame
    // follows their start in the next step.
    if (runnable(s) && s->started_) s->frame();
  }
  // 5. Tweens, then animation and particles.
  tweens_->update(time_.deltaTime);
  advanceComponents(time_.deltaTime);
  // 6. Delayed calls.
  runDelayed();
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
      if (c->enabled() && !dynamic_cast<Script*>(c.get())) scratchComponents_.push_back(c.get());
  };
  for (std::size_t i = 0; i < roots_.size(); ++i) forEachLive(*roots_[i], collect);
  // Components are not checked again here, so advance must not free one directly; destroy waits
  // for the end of the frame and is fine.
  for (Component* c : scratchComponents_) c->advance(dt);
}

// 0 is allowed and means a pause. A negative or non-finite scale falls back to 1, not to the
// previous value.
void Engine::setTimeScale(float scale) { time_.timeScale = std::isfinite(scale) && scale >= 0 ? scale : 1; }

void Engine::invoke(Script& script, std::string method, float delay) {
  // An unknown name is refused now, where the caller can be found, rather than when the call falls
  // due.
  if (!script.classDesc().method(method)) {
    Log::warn(std::string("delayed call of unknown method \"") + method + "\" on " + script.typeName());
    return;
  }
  if (!std::isfinite(delay) || delay < 0) delay = 0;
  // Due in game time, so the delay stretches with the time scale and stands still at 0. The rising
  // number keeps calls with the same due time in request order.
  delayed_.push_back({&script, std::move(method), time_.time + delay, delayedOrder_++});
}

void Engine::runDelayed() {
  if (delayed_.empty()) return;
  scratchDelayed_.clear();
  // The small tolerance lets a call run when rounding leaves the clock just short of its due time.
  for (auto& d : delayed_)
    if (d.due <= time_.time + 1e-9) scratchDelayed_.push_back(d);
  if (scratchDelayed_.empty()) return;
  // Due calls leave the list before they run, so a method that invokes itself again, even with
  // delay 0, waits for the next step instead of looping here.
  std::erase_if(delayed_, [this](const Delayed& d) { return d.due <= time_.time + 1e-9; });
  std::sort(scratchDelayed_.begin(), scratchDelayed_.end(),
            [](const Delayed& a, const Delayed& b) { return a.due != b.due ? a.due < b.due : a.order < b.order; });
  for (auto& d : scratchDelayed_) {
    Script* s = d.script.get();
    // Tests only that the script exists and is not being destroyed, so a delayed call also reaches
    // a disabled script or a hidden object.
    if (s && !s->object().pendingDestroy()) s->callMethod(d.method);
  }
}

// --- Input -----------------------------------------------------------------------

SceneObject* Engine::pressedObject() const { return pressed_.get(); }

namespace {
// Sort key of a collider's object for the pointer: its sprites' highest layer and order.
std::pair<int, int> spriteRank(const SceneObject& o) {
  // Pairs compare the layer first and the order second: layer 1 with order 0 beats layer 0 with
  // order 50. An object without enabled sprites keeps this lowest value.
  std::pair<int, int> best{-1, INT32_MIN};
  std::vector<Sprite*> sprites;
  o.getInChildren(sprites, false);
  for (Sprite* s : sprites) {
    if (!s->enabled()) continue;
    std::pair<int, int> r{SortingLayers::indexOf(s->sortingLayer), s->sortingOrder};
    if (r > best) best = r;
  }
  return best;
}
}  // namespace

UiImage* Engine::uiHit(Vec2 screen) const {
  const Viewport vp = viewport();
  if (vp.width <= 0 || vp.height <= 0) return nullptr;
  // Converts window pixels to canvas units. With the viewport at x 100 and 800 wide, screen x 500
  // is (500 - 100) / 800, half of kCanvasWidth; a point on the bars beside the picture lands
  // outside the canvas range.
  const Vec2 p{(screen.x - vp.x) / vp.width * kCanvasWidth, (screen.y - vp.y) / vp.height * kCanvasHeight};
  UiImage* hit = nullptr;
  int hitCanvasOrder = INT32_MIN;
  for (auto& r : roots_) {
    std::vector<Canvas*> canvases;
    r->getInChildren(canvases, false);
    for (Canvas* canvas : canvases) {
      if (!canvas->enabled() || canvas->object().pendingDestroy()) continue;
      std::vector<UiImage*> images;
      canvas->object().getInChildren(images, false);
      for (UiImage* img : images) {
        if (!img->enabled() || !img->catchesTouches || img->object().pendingDestroy()) continue;
        const UiRect* rect = img->object().get<UiRect>();
        if (!rect || !rect->canvasRect().contains(p)) continue;
        if (canvas->sortingOrder >= hitCanvasOrder) {  // later in order is drawn in front
          hit = img;
          hitCanvasOrder = canvas->sortingOrder;
        }
      }
    }
  }
  return hit;
}

Collider* Engine::worldHit(Vec2 screen) const {
  Camera* cam = mainCamera();
  if (!cam) return nullptr;
  const Vec3 w = cam->screenToWorld({screen.x, screen.y, 10});
  Collider* best = nullptr;
  // Depth decides before sprite rank, and a smaller z is nearer: an object at z 0 wins over one at
  // z 1 even if the latter's sprites rank higher.
  float bestZ = 0;
  std::pair<int, int> bestRank;
  auto consider = [&](SceneObject& o) {
    if (!o.activeInHierarchy() || o.pendingDestroy()) return;
    for (auto& c : o.components()) {
      auto* col = dynamic_cast<Collider*>(c.get());
      if (!col || !col->enabled() || !col->containsPoint({w.x, w.y})) continue;
      const float z = o.transform().position().z;
      const auto rank = spriteRank(o);
      // Nearest to the camera, then highest sprite, then later in scene order.
      if (!best || z < bestZ - 1e-6f || (std::fabs(z - bestZ) <= 1e-6f && rank >= bestRank)) {
        best = col;
        bestZ = z;
        bestRank = rank;
      }
    }
  };
  for (std::size_t i = 0; i < roots_.size(); ++i) forEachLive(*roots_[i], consider);
  return best;
}

// Interface images come before world colliders, the same priority as in processInput.
SceneObject* Engine::hitTest(Vec2 screen) const {
  if (UiImage* img = uiHit(screen)) return &img->object();
  if (Collider* c = worldHit(screen)) return &c->object();
  return nullptr;
}

void Engine::forEachRunnableScript(SceneObject& o, void (Script::*handler)()) {
  // A snapshot: a handler may add or remove scripts of this object.
  std::vector<Handle<Script>> list;
  for (auto& c : o.components())
    if (auto* s = dynamic_cast<Script*>(c.get())) list.push_back(s);
  for (auto& h : list) {
    Script* s = h.get();
    // Visibility is deliberately absent from this test, unlike in runnable: an object hidden after
    // its press still receives its release.
    if (s && s->enabled() && !s->object().pendingDestroy()) (s->*handler)();
  }
}

void Engine::processInput() {
  input_.beginFrame();
  scratchEvents_.clear();
  // Handles all events gathered since the last step in order, so a quick tap with down and up in
  // one frame still gives both press and release.
  input_.drainInto(scratchEvents_);
  bool pressedThisFrame = false;
  for (const PointerEvent& ev : scratchEvents_) {
    input_.setPosition(ev.screen);
    switch (ev.kind) {
      case PointerEvent::Kind::Down: {
        if (input_.pointerHeld()) break;  // one pointer only
        input_.setHeld(true);
        pressedThisFrame = true;
        pressActive_ = true;
        pressed_ = nullptr;
        pressedButton_ = nullptr;
        // An image that catches touches keeps the press from the world behind it, even when it
        // carries no button and nothing will be clicked.
        if (UiImage* img = uiHit(ev.screen)) {
          pressedButton_ = img->object().get<UiButton>();
          break;
        }
        if (Collider* c = worldHit(ev.screen)) {
          pressed_ = &c->object();
          forEachRunnableScript(c->object(), &Script::press);
        }
        break;
      }
      case PointerEvent::Kind::Move: break;
      case PointerEvent::Kind::Up: {
        // An up without an accepted down is ignored.
        if (!input_.pointerHeld()) break;
        input_.setHeld(false);
        pressActive_ = false;
        if (SceneObject* o = pressed_.get()) forEachRunnableScript(*o, &Script::release);
        if (UiButton* b = pressedButton_.get()) {
          // The hit test is repeated at the release point: sliding off the button before letting
          // go cancels the click, as does a button that was disabled or hidden meanwhile.
          UiImage* img = uiHit(ev.screen);
          if (img && &img->object() == &b->object() && b->enabled() && b->object().activeInHierarchy()) b->click();
        }
        pressedButton_ = nullptr;
        break;
      }
    }
  }
  // Sends one drag per step while the pointer is held, whether it moved or not, beginning with the
  // step after the press. Three moves in one frame give one drag, at the last position.
  if (input_.pointerHeld() && !pressedThisFrame)
    if (SceneObject* o = pressed_.get()) forEachRunnableScript(*o, &Script::drag);
}

void Engine::deliverTouches() {
  const std::vector<Touch>& touches = physics_->step(*this, time_.deltaTime);
  // Copied first, because a touch handler can change colliders while the list is being walked.
  scratchTouches_.assign(touches.begin(), touches.end());
  for (const Touch& t : scratchTouches_) {
    // Both objects of a touch are told, each with the other's collider.
    for (int side = 0; side < 2; ++side) {
      Collider* self = (side == 0 ? t.a : t.b).get();
      Collider* other = (side == 0 ? t.b : t.a).get();
      if (!self || !other) continue;
      std::vector<Handle<Script>>& list = scratchTouchScripts_;  // keeps its capacity
      list.clear();
      for (auto& c : self->object().components())
        if (auto* s = dynamic_cast<Script*>(c.get())) list.push_back(s);
      for (auto& h : list) {
        Script* s = h.get();
        // Fetched again for each script, since the handler before it may have destroyed the other
        // object.
        Collider* o = (side == 0 ? t.b : t.a).get();
        if (runnable(s) && o && !o->object().pendingDestroy()) s->touch(*o);
      }
    }
  }
}

// --- Drawing -------------------------------------------------------------------------

void Engine::setWindowSize(Vec2 pixels) {
  // Sizes below one pixel or not finite are ignored and the last good size stays, so the viewport
  // is not computed from an empty window.
  if (std::isfinite(pixels.x) && std::isfinite(pixels.y) && pixels.x >= 1 && pixels.y >= 1) windowSize_ = pixels;
}

Viewport Engine::viewport() const {
  const Camera* cam = mainCamera();
  return Viewport::letterbox(windowSize_.x, windowSize_.y, cam ? cam->aspect : 1.5f);
}

void Engine::drawOverlay(const Art& texture, Color color, int depth) {
  if (!inOverlayPass_) {
    Log::warnOnce("overlay-outside", "drawOverlay called outside the drawing pass; ignored");
    return;
  }
  // The current list size serves as a rising number that records the order of the calls.
  overlays_.push_back({ArtTable::intern(texture.path), color, depth, overlays_.size()});
}

// --- End of frame ---------------------------------------------------------------------

void Engine::endOfFrame() {
  if (!pendingComponentDestroy_.empty()) {
    std::vector<Handle<Component>> comps;
    // Swapped into a local list, so a removal that asks for another one adds to the next frame's
    // list and not to the one being walked.
    comps.swap(pendingComponentDestroy_);
    for (auto& h : comps)
      if (Component* c = h.get()) c->object().remove(c);
  }
  if (!pendingDestroy_.empty()) {
    std::vector<ObjectHandle> doomed;
    doomed.swap(pendingDestroy_);
    for (auto& h : doomed)
      if (SceneObject* o = h.get()) destroyNow(*o);
    tweens_->dropDead();
    std::erase_if(delayed_, [](const Delayed& d) { return !d.script; });
  }
  // A requested scene load: the latest due request wins.
  if (!pendingLoads_.empty()) {
    std::optional<PendingLoad> due;
    for (auto& l : pendingLoads_)
      if (l.framesLeft == 0) due = l;
    std::erase_if(pendingLoads_, [](const PendingLoad& l) { return l.framesLeft == 0; });
    // Counts down only after the due loads are taken out, which gives an async request its extra
    // frame.
    for (auto& l : pendingLoads_) --l.framesLeft;
    if (due) {
      // Runs after the list has been updated, so a load requested by an awake in the new scene
      // stays queued for the next frame end.
      performLoad(*due);
      tweens_->dropDead();
      std::erase_if(delayed_, [](const Delayed& d) { return !d.script; });
    }
  }
}

// Brings the engine back to an empty start without rebuilding it, while the scene list stays
// loaded. All roots go, including those kept across loads, and tweens and delayed calls are
// cleared afterwards so none that arise during destruction remain.
void Engine::resetProcess() {
  pendingLoads_.clear();
  pendingDestroy_.clear();
  pendingComponentDestroy_.clear();
  while (!roots_.empty()) destroyNow(*roots_.back());
  tweens_->clear();
  physics_->clear();
  delayed_.clear();
  pressed_ = nullptr;
  pressedButton_ = nullptr;
  pressActive_ = false;
  input_ = Input{};
  time_ = FrameTime{};
  // Seeded again with the same value, so the random sequence repeats from its beginning.
  random_.seed(config_.seed);
  sceneName_.clear();
  // Class-level script state such as door counters and drag flags outlives the objects, so it has
  // to be reset separately.
  ScriptRegistry::instance().resetAllState();
  Log::resetOnce();
}

}  // namespace fizz
