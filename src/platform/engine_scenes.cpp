// The engine's scene catalogue and scene loading: data folders, the
// project file (scene list, sorting layers, sound clips), load requests and
// building a scene from its file, and objects kept across loads.
#include "platform/engine.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>

#include <nlohmann/json.hpp>

#include "platform/camera.h"
#include "platform/collider.h"
#include "platform/draw_list.h"
#include "platform/json_input.h"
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
constexpr std::size_t kMaxListBytes = 1u << 20;  // the project and sound clip lists

// Walks the path one "/"-separated part at a time and rejects a part that is exactly "..". For
// example, "scenes/../x" fails on its second part, while "a..b/c" passes because no whole part
// equals "..". An empty path, a leading slash or an embedded NUL also fails.
bool safeRelative(std::string_view rel) {
  if (rel.empty() || rel.front() == '/') return false;
  std::size_t start = 0;
  // The bound includes size() so that a trailing slash is handled: for "a/" start becomes 2,
  // substr(2) is a valid empty part, and the failed find ends the loop.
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

// --- Data --------------------------------------------------------------------

std::string resolveDataIn(const std::vector<std::string>& dataDirs, std::string_view relative) {
  // Callers get the same empty string for a rejected path as for a file found in no folder.
  if (!safeRelative(relative)) return {};
  std::error_code ec;
  // Folder order is priority: the first folder holding the file wins. The error_code overload does
  // not throw, so a folder that can't be examined counts as a miss and the search goes on.
  for (const std::string& dir : dataDirs) {
    std::filesystem::path p = std::filesystem::path(dir) / std::string(relative);
    if (std::filesystem::is_regular_file(p, ec)) return p.string();
  }
  return {};
}

std::string Engine::resolveData(std::string_view relative) const { return resolveDataIn(config_.dataDirs, relative); }

// Only a missing or unreadable project file, or a list with no usable scene, gives false. Sound
// clip problems are just warnings.
bool Engine::loadProject() {
  const std::string file = resolveData("scenes/project.json");
  if (file.empty()) {
    Log::error("scenes/project.json not found in the data folders");
    return false;
  }
  nlohmann::json j;
  if (std::string why; !readJsonFile(file, j, why, kMaxListBytes)) {
    Log::error(file + ": " + why);
    return false;
  }
  if (!j.is_object()) {
    Log::error(file + ": /: not a JSON object");
    return false;
  }
  // Cleared only after the file has parsed to an object, so the earlier failures leave the
  // previous catalogue in place.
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
  // Entries that aren't text are dropped without a message, which moves later layers up one
  // position. Without this array the current layers stay as they are.
  if (j.contains("sortingLayers") && j["sortingLayers"].is_array()) {
    std::vector<std::string> layers;
    for (auto& l : j["sortingLayers"])
      if (l.is_string()) layers.push_back(l.get<std::string>());
    SortingLayers::set(std::move(layers));
  }
  // Sound clips made at build time: assets/sound/clips.json.
  if (const std::string clips = resolveData("assets/sound/clips.json"); !clips.empty()) {
    nlohmann::json c;
    std::string why;
    if (readJsonFile(clips, c, why, kMaxListBytes) && c.is_object() && c.contains("clips") && c["clips"].is_object()) {
      // Clip files are named relative to the folder of clips.json, not to the data folder.
      const std::string folder = std::filesystem::path(clips).parent_path().string();
      for (auto& [name, info] : c["clips"].items()) {
        if (!info.is_object() || !info.contains("file") || !info["file"].is_string()) continue;
        ClipRegistry::Info ci;
        ci.file = folder + "/" + info["file"].get<std::string>();
        if (info.contains("length") && info["length"].is_number()) ci.length = info["length"].get<float>();
        ClipRegistry::add(name, ci);
      }
    } else {
      Log::warn(clips + ": " + (why.empty() ? "not a clip list" : why) + "; sounds are silent");
    }
  } else {
    Log::warn("assets/sound/clips.json not found; sounds are silent");
  }
  return !scenes_.empty();
}

// With duplicate names the first entry wins. The pointer refers into scenes_, so it must not be
// held across another loadProject().
const SceneEntry* Engine::sceneEntry(std::string_view name) const {
  for (auto& s : scenes_)
    if (s.name == name) return &s;
  return nullptr;
}

// --- Scenes ------------------------------------------------------------------

bool Engine::load(const SceneRequest& request) {
  PendingLoad load;
  // A request with a file bypasses the scene list. Without a name it takes the file's stem, so
  // "levels/cave.json" loads as "cave".
  if (!request.file.empty()) {
    load.name = request.name.empty() ? std::filesystem::path(request.file).stem().string() : request.name;
    load.file = request.file;
    load.fullPath = true;
  } else {
    const SceneEntry* e = sceneEntry(request.name);
    if (!e) {
      Log::warn("scene \"" + request.name + "\" is not in the build's scene list");
      return false;
    }
    load.name = e->name;
    load.file = e->file;
  }
  switch (request.when) {
    case SceneRequest::When::Now:
      // The result here says whether the scene was really built. For the queued cases true only
      // means the request was accepted, as the file is not opened yet.
      return performLoad(load);
    case SceneRequest::When::EndOfNextFrame:
      load.framesLeft = 1;
      // Copied, not moved, because load.name is still needed for the callback below.
      pendingLoads_.push_back(load);
      if (onSceneRequested) onSceneRequested(load.name);
      return true;
    case SceneRequest::When::EndOfFrame:
      break;
  }
  pendingLoads_.push_back(std::move(load));
  return true;
}

bool Engine::performLoad(const PendingLoad& load) {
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

// The new scene is read completely before the current one is touched, so a broken file leaves play
// unchanged.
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
  // Gathered first, so nothing is destroyed while roots_ is being iterated.
  for (auto& r : roots_)
    if (!r->survivesLoads_) doomed.push_back(r.get());
  for (SceneObject* o : doomed) destroyNow(*o);
  pendingDestroy_.clear();
  // Press state is reset because it could still point at objects destroyed above.
  pressed_ = nullptr;
  pressedButton_ = nullptr;
  pressActive_ = false;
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
  for (auto& r : built) adopt(std::move(r));
  deferAwake_ = false;
  runAwakeQueue();

  // Set after the awake queue has run, so a script's awake() still finds the previous scene's name
  // here.
  sceneName_ = name;
  ++scenesLoaded_;
  if (onSceneLoaded) onSceneLoaded(name);
  return true;
}

// Takes ownership of the tree. The whole tree is marked attached before refreshLive() runs on it.
void Engine::adopt(std::unique_ptr<SceneObject> root) {
  SceneObject* raw = root.get();
  root->parent_ = nullptr;
  roots_.push_back(std::move(root));
  auto markAttached = [](SceneObject& o) { o.attached_ = true; };
  forEachInTree(*raw, markAttached);
  raw->refreshLive(true);
}

// Setting awoken_ before calling awake() stops a nested call from waking the script twice. While
// deferred, the flag stays false and the script is only queued.
void Engine::awakeScript(Script& script) {
  if (script.awoken_) return;
  if (deferAwake_) {
    awakeQueue_.push_back(&script);
    return;
  }
  script.awoken_ = true;
  script.awake();
}

void Engine::runAwakeQueue() {
  // One script's awake() may destroy another still waiting, so the queue is copied into handles,
  // which give null for a script that is gone. The local copy also lets awakeQueue_ change during
  // the loop.
  std::vector<Handle<Script>> queue(awakeQueue_.begin(), awakeQueue_.end());
  awakeQueue_.clear();
  for (auto& h : queue) {
    Script* s = h.get();
    // The awoken_ check also covers a script queued twice. An inactive one is skipped with its
    // flag still false, so a later awakeScript() can wake it.
    if (!s || s->awoken_ || !s->object().activeInHierarchy()) continue;
    s->awoken_ = true;
    s->awake();
  }
}

// Only sets the flag that buildScene() checks when choosing which roots to destroy. A child is
// refused with a warning; its root is not kept in its place.
void Engine::keepAcrossLoads(SceneObject& object) {
  SceneObject* root = &object;
  if (root->parent_) {
    Log::warn("\"" + object.path() + "\" is not a root object; only roots survive scene loads");
    return;
  }
  root->survivesLoads_ = true;
}

}  // namespace fizz
