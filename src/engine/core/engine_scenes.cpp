// The engine's side of scene loading: the data folders, a request handed to
// the loader (platform/scene_loader.h) or loaded now, building a scene from
// its file into the tree, and objects kept across loads.
#include "engine/engine.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/camera.h"
#include "engine/collider.h"
#include "engine/backend/draw_list.h"
#include "engine/backend/json_input.h"
#include "engine/log.h"
#include "engine/particles.h"
#include "motion/physics.h"
#include "core/pointer_router.h"
#include "engine/backend/scene_file.h"
#include "engine/script.h"
#include "engine/services.h"
#include "engine/settings.h"
#include "engine/sound.h"
#include "engine/sprite.h"
#include "engine/ui.h"


namespace fizz {
namespace {
// Finds data files in the configured folders and swaps one scene for another. A relative path is
// refused if it is empty, starts with a slash, has a ".." part or holds a NUL. A load request is
// resolved by the loader, then either built at once through performLoad and buildScene or queued.
// buildScene reads the new tree completely before touching the old one, so a bad file leaves the
// current scene running.
bool safeRelative(std::string_view rel) {
  if (rel.empty() || rel.front() == '/') return false;
  std::size_t start = 0;
  // The bound includes size() because a trailing slash leaves start there; the empty last part is
  // then read and ends the loop.
  while (start <= rel.size()) {
    const std::size_t slash = rel.find('/', start);
    const std::string_view part = rel.substr(start, slash == std::string_view::npos ? rel.npos : slash - start);
    // Whole parts are compared, so "a/../b" is refused while "a..b/c" passes.
    if (part == "..") return false;
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return rel.find('\0') == std::string_view::npos;
}


}  // namespace

// --- Data --------------------------------------------------------------------

std::string resolveDataIn(const std::vector<std::string>& dataDirs, std::string_view relative) {
  if (!safeRelative(relative)) return {};
  // With an error code the lookup does not throw; a folder that cannot be read just counts as not
  // having the file.
  std::error_code ec;
  // Folder order is priority: the first folder holding the file wins.
  for (const std::string& dir : dataDirs) {
    std::filesystem::path p = std::filesystem::path(dir) / std::string(relative);
    if (std::filesystem::is_regular_file(p, ec)) return p.string();
  }
  return {};
}

std::string Engine::resolveData(std::string_view relative) const { return resolveDataIn(config_.dataDirs, relative); }

bool Engine::loadProject() { return loader_.loadProject(config_.dataDirs); }

const SceneEntry* Engine::sceneEntry(std::string_view name) const { return loader_.entry(name); }

// --- Scenes ------------------------------------------------------------------

bool Engine::load(const SceneRequest& request) {
  std::optional<SceneLoader::Load> load = loader_.resolve(request);
  if (!load) return false;
  switch (request.when) {
    case SceneRequest::When::Now:
      return performLoad(*load);
    case SceneRequest::When::EndOfNextFrame: {
      load->framesLeft = 1;
      // The name is copied because the load is moved into the queue before the callback needs it.
      const std::string name = load->name;
      loader_.queue(std::move(*load));
      if (onSceneRequested) onSceneRequested(name);
      return true;
    }
    case SceneRequest::When::EndOfFrame:
      break;
  }
  // For a queued load, true means only that the request was accepted; the file may still fail to
  // load later.
  loader_.queue(std::move(*load));
  return true;
}

bool Engine::performLoad(const SceneLoader::Load& load) {
  std::string file;
  if (load.fullPath) {
    file = load.file;
  } else {
    file = resolveData(load.file);
    if (file.empty()) {
      Log::error("scene \"" + load.name + "\": file " + load.file + " not found; staying in \"" + sceneName_ + "\"");
      return false;
    }
  }
  return buildScene(file, load.name);
}

bool Engine::buildScene(const std::string& file, const std::string& name) {
  LoadContext ctx(*this, file);
  auto built = readSceneFile(*this, file, ctx);
  if (!ctx.ok()) {
    for (auto& e : ctx.errors()) Log::error(e.message());
    Log::error("scene \"" + name + "\" not loaded; play goes on in \"" + sceneName_ + "\"");
    return false;
  }
  // Replace the current scene: everything not kept goes now.
  std::vector<SceneObject*> doomed;
  // The roots are listed first because destroying them while walking roots_ could disturb the
  // walk.
  for (auto& r : roots_)
    if (!r->survivesLoads_) doomed.push_back(r.get());
  for (SceneObject* o : doomed) destroyNow(*o);
  pendingDestroy_.clear();
  pointer_->forget();
  refreshTimeScale();  // the pauses the old scene held end with it

  // The art of every sprite and effect, hidden ones too, is named in the art
  // table now, so one shown later does not allocate its entry mid-play.
  auto internArt = [](SceneObject& o) {
    for (auto& c : o.components()) {
      if (auto* s = kindCast<Sprite>(c.get())) ArtTable::intern(s->art.path);
      if (auto* p = kindCast<ParticleEffect>(c.get()); p && p->art) ArtTable::intern(p->art.path);
    }
  };
  for (auto& r : built) forEachInTree(*r, internArt);

  // Every object is live before any awake runs, so awake can find them all.
  deferAwake_ = true;
  // With awakes deferred, going live only queues each script. The moves leave built full of null
  // pointers, so anything needing the new roots through it must come earlier.
  for (auto& r : built) adopt(std::move(r));
  deferAwake_ = false;
  runAwakeQueue();

  // Awakes have already run by now and saw the previous scene name; onSceneLoaded sees the new
  // one.
  sceneName_ = name;
  ++scenesLoaded_;
  if (onSceneLoaded) onSceneLoaded(name);
  return true;
}

void Engine::adopt(std::unique_ptr<SceneObject> root) {
  SceneObject* raw = root.get();
  root->parent_ = nullptr;
  roots_.push_back(std::move(root));
  auto markAttached = [](SceneObject& o) { o.attached_ = true; };
  // The whole tree is marked before the refresh, since refreshLive treats an unattached object as
  // not live and would leave its children dormant.
  forEachInTree(*raw, markAttached);
  raw->refreshLive(true);
}

void Engine::awakeScript(Script& script) {
  if (script.awoken_) return;
  if (deferAwake_) {
    awakeQueue_.push_back(&script);
    return;
  }
  // Set before the call, so an awake that toggles its own object does not run a second time.
  script.awoken_ = true;
  script.awake();
}

void Engine::runAwakeQueue() {
  // Turned into handles because an awake may destroy scripts still waiting in the queue.
  std::vector<Handle<Script>> queue(awakeQueue_.begin(), awakeQueue_.end());
  awakeQueue_.clear();
  for (auto& h : queue) {
    Script* s = h.get();
    // A script whose object was switched off meanwhile keeps awoken_ false, so it awakes when the
    // object next goes live.
    if (!s || s->awoken_ || !s->object().activeInHierarchy()) continue;
    s->awoken_ = true;
    s->awake();
  }
}

// Sets a flag that buildScene reads at the next load; setParent clears it again if the object is
// moved under a parent.
void Engine::keepAcrossLoads(SceneObject& object) {
  SceneObject* root = &object;
  if (root->parent_) {
    Log::warn("\"" + object.path() + "\" is not a root object; only roots survive scene loads");
    return;
  }
  root->survivesLoads_ = true;
}

}  // namespace fizz
