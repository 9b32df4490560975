// The built-in component types' scene-file loaders, and the registry of
// loaders by type name (animation and particles add theirs).
#include <cmath>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/camera.h"
#include "engine/collider.h"
#include "engine/component_types.h"
#include "engine/art_file.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/backend/scene_file.h"
#include "scene/scene_file_parts.h"
#include "engine/sound.h"
#include "engine/sprite.h"
#include "engine/ui.h"

namespace fizz {

using nlohmann::json;

namespace {

std::map<std::string, ComponentLoader>& loaders() {
  static std::map<std::string, ComponentLoader> m;
  return m;
}

}  // namespace

Vec2 artNaturalSize(Engine& engine, const std::string& art) {
  static std::map<std::string, Vec2> cache;
  if (auto it = cache.find(art); it != cache.end()) return it->second;
  Vec2 size{1, 1};
  const std::string file = engine.resolveData("assets/" + art);
  // A missing file is reported by checkArt(), with the object that wants it.
  if (Vec2 natural; !file.empty() && svgNaturalSize(file, natural)) {
    size = {natural.x / 100, natural.y / 100};
  }
  cache[art] = size;
  return size;
}

namespace {

// A loader from a type's description: the type's keys and nothing else,
// each field read onto the new component, then the type's own checks.
ComponentLoader loaderFor(const ComponentType& t) {
  return [&t](SceneObject& o, const json& j, const std::string& p, LoadContext& ctx) {
    Component* c = t.add(o);
    bool ok = true;
    for (auto& [k, v] : j.items()) {
      bool known = k == "type" || k == "enabled";
      for (const ComponentField& f : t.fields) known |= f.fromFile && f.key == k;
      for (const std::string& own : t.ownKeys) known |= own == k;
      if (!known) {
        ctx.error(p + "/" + k, "unknown key \"" + k + "\"");
        ok = false;
      }
    }
    for (const ComponentField& f : t.fields)
      if (f.fromFile && j.contains(f.key)) ok &= f.read(*c, j[f.key], p + "/" + f.key, ctx);
    if (t.finish) ok &= t.finish(*c, o, j, p, ctx);
    return ok;
  };
}

void registerBuiltins() {
  for (const ComponentType& t : componentTypes())
    if (t.add) registerComponentLoader(t.name, loaderFor(t));
}

const bool gBuiltinsRegistered = (registerBuiltins(), true);

}  // namespace

void registerComponentLoader(const std::string& type, ComponentLoader loader) { loaders()[type] = std::move(loader); }

const ComponentLoader* findComponentLoader(const std::string& type) {
  (void)gBuiltinsRegistered;
  auto it = loaders().find(type);
  return it == loaders().end() ? nullptr : &it->second;
}

}  // namespace fizz
