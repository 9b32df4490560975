// Art of a scene with its drawn sizes. The exact list mirrors how the draw
// list sizes quads (sprites: size x lossy scale x pixels per unit; UI: the
// rect x the canvas scale). The estimate from a file follows the scene
// format's keys and is allowed to be wrong: what it misses is made when the
// scene is built.
#include "backends/sdl/art_requests.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/backend/json_input.h"
#include "engine/particles.h"
#include "engine/script.h"
#include "backends/sdl/svg_raster.h"
#include "engine/sprite.h"
#include "engine/ui.h"

namespace fizz {

// Lists pictures with their pixel sizes in two ways. sceneArt walks the objects of a built engine,
// while predictSceneArt reads the scene's JSON through a Predictor. Its camera pass must run
// before its object pass, because it settles the pixels per unit that sprite and particle sizes
// are multiplied by. Files named by relative paths are looked up with findDataFile, where the
// order of the folders decides which match wins. Both lists hold one entry per use, so a picture
// may appear several times at different sizes.
std::string findDataFile(const std::vector<std::string>& dirs, const std::string& relative) {
  if (relative.empty() || relative.front() == '/') return {};
  for (const auto& part : std::filesystem::path(relative))
    if (part == "..") return {};
  std::error_code ec;
  for (const auto& d : dirs) {
    const auto p = std::filesystem::path(d) / relative;
    if (std::filesystem::is_regular_file(p, ec)) return p.string();
  }
  return {};
}

std::vector<ArtRequest> sceneArt(const Engine& engine) {
  std::vector<ArtRequest> out;
  const Viewport vp = engine.viewport();
  const Camera* cam = engine.mainCamera();
  // orthographicSize is half the visible height: 900 pixels at size 3 give 900 / 6 = 150 pixels
  // per unit. Without a camera this is 0, so sprites get size zero and script art is left out.
  const float ppu = cam && cam->orthographicSize > 0 ? vp.height / (2 * cam->orthographicSize) : 0;
  const float ui = vp.width / kCanvasWidth;
  engine.forEachObject([&](SceneObject& o) {
    // Filled in the first walk and read in the second, so a script listed before its sprite still
    // finds the size.
    Vec2 spritePixels{};
    for (auto& c : o.components()) {
      if (auto* s = dynamic_cast<Sprite*>(c.get())) {
        const Vec3 ls = o.transform().lossyScale();
        // Mirrored objects have a negative scale; the picture's size must stay positive.
        const Vec2 px{std::fabs(s->size.x * ls.x) * ppu, std::fabs(s->size.y * ls.y) * ppu};
        // Taken even from a sprite with no art yet, since a script may fill it later.
        if (spritePixels.x == 0) spritePixels = px;
        if (s->art) out.push_back({s->art.path, px});
      } else if (auto* img = dynamic_cast<UiImage*>(c.get())) {
        if (const UiRect* r = o.get<UiRect>(); r && img->art) {
          const Rect cr = r->canvasRect();
          out.push_back({img->art.path, {cr.w * ui, cr.h * ui}});
        }
      } else if (auto* p = dynamic_cast<ParticleEffect*>(c.get())) {
        if (p->art) {
          // The larger of start and end size, so a growing particle has enough pixels at its
          // largest.
          const float d = std::max(p->size, p->sizeEnd.value_or(p->size)) * ppu;
          out.push_back({p->art.path, {d, d}});
        }
      }
    }
    // Pictures a script swaps in (label designs and the like) draw on its sprite.
    if (spritePixels.x > 0)
      for (auto& c : o.components())
        if (auto* sc = dynamic_cast<Script*>(c.get()))
          for (const FieldDesc& f : sc->classDesc().fields)
            if (f.type == FieldType::Art)
              if (auto* art = static_cast<Art*>(f.address(sc)); art && *art) out.push_back({art->path, spritePixels});
  });
  return out;
}

namespace {

using nlohmann::json;

constexpr std::size_t kMaxSceneFileBytes = 16u << 20;  // as the scene loader
constexpr int kMaxObjectLevels = 16;                   // deeper art is made when the scene is built

struct Predictor {
  const std::vector<std::string>& dirs;
  float ppu = 0;
  float ui = 1;
  std::vector<ArtRequest> out;

  std::string resolve(const std::string& relative) const { return findDataFile(dirs, relative); }
  static json read(const std::string& file) {
    json j;
    std::string why;
    readJsonFile(file, j, why, kMaxSceneFileBytes);  // a file the loader refuses predicts nothing
    return j;
  }
  static Vec2 scaleOf(const json& o) {
    auto it = o.find("scale");
    if (it == o.end()) return {1, 1};
    if (it->is_number()) return {it->get<float>(), it->get<float>()};
    if (it->is_array() && it->size() >= 2 && (*it)[0].is_number() && (*it)[1].is_number())
      return {(*it)[0].get<float>(), (*it)[1].get<float>()};
    return {1, 1};
  }
  // Writes v only on success, so a caller's default survives a missing or malformed value.
  static bool vec2(const json& o, const char* key, Vec2& v) {
    auto it = o.find(key);
    if (it == o.end() || !it->is_array() || it->size() < 2 || !(*it)[0].is_number() || !(*it)[1].is_number())
      return false;
    v = {(*it)[0].get<float>(), (*it)[1].get<float>()};
    return true;
  }
  // A prefab parameter standing for the whole string takes its value.
  static std::string text(const json& v, const json& params) {
    if (!v.is_string()) return {};
    std::string s = v.get<std::string>();
    // "${skin}" has 7 characters, so substr(2, 4) yields "skin". A name that is unknown or not a
    // string gives "", which object() skips; a placeholder inside longer text is left as it
    // stands.
    if (s.size() > 3 && s.rfind("${", 0) == 0 && s.back() == '}') {
      auto it = params.find(s.substr(2, s.size() - 3));
      return it != params.end() && it->is_string() ? it->get<std::string>() : std::string();
    }
    return s;
  }

  void camera(const json& objects, int depth) {
    if (depth > kMaxObjectLevels) return;
    for (const auto& o : objects) {
      if (!o.is_object()) continue;
      if (auto comps = o.find("components"); comps != o.end() && comps->is_array())
        for (const auto& c : *comps)
          if (c.is_object() && c.value("type", "") == "Camera" && c.contains("size") && c["size"].is_number()) {
            // ppu arrives computed for a half-height of 3, so 3 / size converts it: 150 with a
            // camera size of 5 becomes 90. A size of zero or less keeps the usual value, as does a
            // camera found only inside a prefab, which this walk does not open.
            ppu = c["size"].get<float>() > 0 ? ppu * 3 / c["size"].get<float>() : ppu;
            return;
          }
      if (auto ch = o.find("children"); ch != o.end() && ch->is_array()) camera(*ch, depth + 1);
    }
  }

  // Walks one object and its children, with params holding the values of the enclosing prefab.
  // Both children and prefabs raise depth, so a prefab that names itself stops at the limit.
  void object(const json& o, Vec2 parentScale, const json& params, int depth) {
    if (!o.is_object() || depth > kMaxObjectLevels) return;
    if (auto pf = o.find("prefab"); pf != o.end() && pf->is_string()) {
      const std::string file = resolve(pf->get<std::string>());
      if (file.empty()) return;
      const json prefab = read(file);
      if (!prefab.is_object() || !prefab.contains("object")) return;
      json merged = prefab.value("params", json::object());
      // The instance's values override the prefab's defaults of the same name.
      if (auto p = o.find("params"); p != o.end() && p->is_object() && merged.is_object())
        for (auto& [k, v] : p->items()) merged[k] = v;
      json inner = prefab["object"];
      // The instance's scale replaces that of the prefab's root rather than multiplying it: root 2
      // and instance 3 give 3.
      if (o.contains("scale") && inner.is_object()) inner["scale"] = o["scale"];
      object(inner, parentScale, merged, depth + 1);
      return;
    }
    const Vec2 own = scaleOf(o);
    const Vec2 scale{parentScale.x * own.x, parentScale.y * own.y};
    if (auto comps = o.find("components"); comps != o.end() && comps->is_array()) {
      Vec2 uiSize{100, 100};
      // A separate pass, because the UiRect may be listed after the UiImage that needs its size.
      for (const auto& c : *comps)
        if (c.is_object() && c.value("type", "") == "UiRect") vec2(c, "size", uiSize);
      for (const auto& c : *comps) {
        if (!c.is_object()) continue;
        const std::string type = c.value("type", "");
        const std::string art = c.contains("art") ? text(c["art"], params) : std::string();
        if (art.empty()) continue;
        if (type == "Sprite") {
          Vec2 size;
          // Only a "sized" sprite with a valid size uses the file's numbers. Otherwise 100 natural
          // pixels make one unit, so a 250 x 100 picture is 2.5 x 1 units, and one that is not
          // found counts as 1 x 1.
          if (c.value("mode", "simple") != "sized" || !vec2(c, "size", size)) {
            Vec2 natural{100, 100};
            if (const std::string f = resolve("assets/" + art); !f.empty()) svgNaturalSize(f, natural);
            size = {natural.x / 100, natural.y / 100};
          }
          out.push_back({art, {std::fabs(size.x * scale.x) * ppu, std::fabs(size.y * scale.y) * ppu}});
        } else if (type == "UiImage") {
          out.push_back({art, {uiSize.x * ui, uiSize.y * ui}});
        } else if (type == "ParticleEffect") {
          // Only the starting size counts here; at 150 pixels per unit the default 0.1 asks for 15
          // pixels.
          const float d = c.contains("size") && c["size"].is_number() ? c["size"].get<float>() : 0.1f;
          out.push_back({art, {d * ppu, d * ppu}});
        }
      }
    }
    if (auto ch = o.find("children"); ch != o.end() && ch->is_array())
      for (const auto& child : *ch) object(child, scale, params, depth + 1);
  }
};

}  // namespace

std::vector<ArtRequest> predictSceneArt(const std::vector<std::string>& dataDirs, const std::string& sceneFile,
                                        Viewport viewport) {
  Predictor p{dataDirs};
  std::string file = sceneFile;
  // findDataFile refuses absolute paths, so one is used as given.
  if (!std::filesystem::path(file).is_absolute()) file = p.resolve(sceneFile);
  if (file.empty()) return {};
  const json scene = Predictor::read(file);
  if (!scene.is_object() || !scene.contains("objects") || !scene["objects"].is_array()) return {};
  p.ppu = viewport.height / 6;  // the usual camera half-height of 3
  p.ui = viewport.width / kCanvasWidth;
  // Covers both passes: an exception among the objects keeps the art gathered before it, one in
  // the camera pass leaves the list empty.
  try {
    p.camera(scene["objects"], 0);
    for (const auto& o : scene["objects"]) p.object(o, {1, 1}, json::object(), 0);
  } catch (const json::exception&) {
    // A value of another kind than expected: the scene loader reports it.
  }
  // out is a member of p, so without the move it would be copied.
  return std::move(p.out);
}

}  // namespace fizz
