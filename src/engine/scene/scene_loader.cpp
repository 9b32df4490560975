// The scene catalogue of the project file and the queue of scene requests.
#include "engine/scene_loader.h"

#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/backend/json_input.h"
#include "engine/log.h"
#include "engine/backend/scene_file.h"
#include "engine/sound.h"
#include "engine/sprite.h"

namespace fizz {
namespace {
// Turns the project's JSON lists into a scene catalogue, sorting layers and sound clips, and
// resolves scene requests against that catalogue. loadProject fills scenes_, which entry searches,
// so it must run before a request by name can resolve; a request that carries a file bypasses the
// catalogue. Loads waiting in pending_ are counted down by takeDue, one step per call.
constexpr std::size_t kMaxListBytes = 1u << 20;  // the project and sound clip lists
}  // namespace

bool SceneLoader::loadProject(const std::vector<std::string>& dataDirs) {
  const std::string file = resolveDataIn(dataDirs, "scenes/project.json");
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
  // Cleared only once the file has parsed to an object, so a failed read keeps the earlier
  // catalogue.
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
    SortingLayers::set(std::move(layers));
  }
  // Sound clips made at build time: assets/sound/clips.json.
  if (const std::string clips = resolveDataIn(dataDirs, "assets/sound/clips.json"); !clips.empty()) {
    nlohmann::json c;
    std::string why;
    if (readJsonFile(clips, c, why, kMaxListBytes) && c.is_object() && c.contains("clips") && c["clips"].is_object()) {
      // Clip files are relative to the list's own folder: "pop.ogg" listed in
      // "data/assets/sound/clips.json" becomes "data/assets/sound/pop.ogg".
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
  // Sound problems only warn; success depends on at least one usable scene entry.
  return !scenes_.empty();
}

// The first match wins among duplicate names. The pointer goes stale when loadProject refills
// scenes_.
const SceneEntry* SceneLoader::entry(std::string_view name) const {
  for (auto& s : scenes_)
    if (s.name == name) return &s;
  return nullptr;
}

// A file takes precedence over a name; without a name, "levels/intro.json" is called "intro".
std::optional<SceneLoader::Load> SceneLoader::resolve(const SceneRequest& request) const {
  Load load;
  if (!request.file.empty()) {
    load.name = request.name.empty() ? std::filesystem::path(request.file).stem().string() : request.name;
    load.file = request.file;
    load.fullPath = true;
  } else {
    const SceneEntry* e = entry(request.name);
    if (!e) {
      Log::warn("scene \"" + request.name + "\" is not in the build's scene list");
      return std::nullopt;
    }
    load.name = e->name;
    load.file = e->file;
  }
  return load;
}

// A load with framesLeft 2 is returned by the third call: two calls lower it to 0, the next finds
// it due. When several are due together, the last in the queue wins and the others are dropped.
std::optional<SceneLoader::Load> SceneLoader::takeDue() {
  if (pending_.empty()) return std::nullopt;
  std::optional<Load> due;
  for (auto& l : pending_)
    if (l.framesLeft == 0) due = l;
  // Erasing before the countdown keeps a due load from going below 0.
  std::erase_if(pending_, [](const Load& l) { return l.framesLeft == 0; });
  for (auto& l : pending_) --l.framesLeft;
  return due;
}

}  // namespace fizz
