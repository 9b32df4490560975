// Scene file reader: JSON to detached objects (the object tree, prefab
// instances, components through their loaders, scripts and wired fields)
// and the read-ahead of a scene's files. Nothing here throws past its own
// boundary: every problem becomes an error with the file, the JSON pointer
// and the reason. The load context (value readers, deferred references):
// load_context.cpp; prefab parameters: prefab_params.cpp; built-in
// component loaders: component_loaders.cpp; field values: field_json.cpp.
#include "engine/backend/scene_file.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/art_file.h"
#include "engine/engine.h"
#include "engine/backend/json_input.h"
#include "engine/log.h"
#include "engine/particles.h"
#include "scene/scene_file_parts.h"
#include "engine/script.h"
#include "engine/sprite.h"
#include "engine/ui.h"

namespace fizz {

using nlohmann::json;

namespace {
constexpr std::uintmax_t kMaxSceneBytes = 16u << 20;
constexpr int kMaxPrefabDepth = 16;
// Objects nested in objects (across prefabs); the builder recurses once per level.
constexpr int kMaxObjectDepth = 256;
}  // namespace

bool readText(const std::string& path, std::string& out, std::string& why) {
  return readTextFile(path, out, why, kMaxSceneBytes);
}

namespace {

bool parseJson(const std::string& text, json& out, std::string& why) { return parseJsonInput(text, out, why); }

// Parsed prefab files, by path with the text they were parsed from: a
// prefab read again with the same text (its next instance, the next scene
// using it) is not parsed again. Small files only, and a bounded number of
// them (a parsed document takes many times the memory of its text).
constexpr std::size_t kMaxKeptText = 64u << 10;
constexpr std::size_t kMaxKeptFiles = 32;
struct KeptDocument {
  std::string text;
  std::shared_ptr<const json> doc;
};
std::mutex keptMutex;
std::map<std::string, KeptDocument>& keptDocuments() {
  static std::map<std::string, KeptDocument> kept;
  return kept;
}

std::shared_ptr<const json> parsedFile(const std::string& file, const std::string& text, std::string& why) {
  {
    std::lock_guard lock(keptMutex);
    auto& kept = keptDocuments();
    if (auto it = kept.find(file); it != kept.end() && it->second.text == text) return it->second.doc;
  }
  auto doc = std::make_shared<json>();
  if (!parseJson(text, *doc, why)) return nullptr;
  if (text.size() <= kMaxKeptText) {
    std::lock_guard lock(keptMutex);
    auto& kept = keptDocuments();
    if (kept.size() >= kMaxKeptFiles) kept.clear();
    kept[file] = {text, doc};
  }
  return doc;
}

// Whether an art file keeps to the caps ("" or why not), once per file.
std::string artVerdict(const std::string& file) {
  static std::mutex m;
  static std::map<std::string, std::string> verdicts;
  {
    std::lock_guard lock(m);
    if (auto it = verdicts.find(file); it != verdicts.end()) return it->second;
  }
  std::string why = checkArtFile(file);  // reads the file: outside the lock
  std::lock_guard lock(m);
  return verdicts.emplace(file, std::move(why)).first->second;
}

// The art an object names: a file that is missing or past the art caps is
// reported once, naming the object that wants it, in every mode (the
// renderer, when there is one, then draws a placeholder without a word more).
void checkArt(Engine& engine, LoadContext& ctx, const SceneObject& o, const std::string& art, const std::string& ptr) {
  if (art.empty() || art.rfind("builtin:", 0) == 0) return;
  const std::string file = engine.resolveData("assets/" + art);
  const std::string why = file.empty() ? std::string("not found") : artVerdict(file);
  if (why.empty()) return;
  Log::warnOnce("art:" + art, "art \"assets/" + art + "\"" + (file.empty() ? "" : " (" + file + ")") + " for \"" +
                                  o.name() + "\" (" + ctx.file() + ": " + ptr + ") " +
                                  (file.empty() ? why : "is refused: " + why) + "; a placeholder is drawn");
}

class Builder {
 public:
  Builder(Engine& engine, LoadContext& ctx) : engine_(engine), ctx_(ctx) {}

  std::unique_ptr<SceneObject> object(const json& j, const std::string& ptr, int depth);

 private:
  bool transform(SceneObject& o, const json& j, const std::string& ptr);
  bool components(SceneObject& o, const json& j, const std::string& ptr);
  bool script(SceneObject& o, const json& j, const std::string& ptr);
  std::unique_ptr<SceneObject> prefab(const json& j, const std::string& ptr, int depth);

  Engine& engine_;
  LoadContext& ctx_;
  int level_ = 0;  // objects being built, outermost first
};

bool Builder::transform(SceneObject& o, const json& j, const std::string& ptr) {
  bool ok = true;
  if (j.contains("position")) {
    Vec3 p{};
    ok &= ctx_.readVec3(j["position"], ptr + "/position", p);
    o.transform().setLocalPosition(p);
  }
  if (j.contains("rotation")) {
    Vec3 r{};
    if (j["rotation"].is_number()) ok &= ctx_.readFloat(j["rotation"], ptr + "/rotation", r.z);
    else ok &= ctx_.readVec3(j["rotation"], ptr + "/rotation", r);
    o.transform().setLocalEulerAngles(r);
  }
  if (j.contains("scale")) {
    Vec3 s{1, 1, 1};
    if (j["scale"].is_number()) {
      float u = 1;
      ok &= ctx_.readFloat(j["scale"], ptr + "/scale", u);
      s = {u, u, 1};
    } else if (j["scale"].is_array() && j["scale"].size() == 2) {
      Vec2 s2{1, 1};
      ok &= ctx_.readVec2(j["scale"], ptr + "/scale", s2);
      s = {s2.x, s2.y, 1};
    } else {
      ok &= ctx_.readVec3(j["scale"], ptr + "/scale", s);
    }
    o.transform().setLocalScale(s);
  }
  if (j.contains("active")) {
    bool a = true;
    ok &= ctx_.readBool(j["active"], ptr + "/active", a);
    o.setActive(a);
  }
  return ok;
}

std::unique_ptr<SceneObject> Builder::prefab(const json& j, const std::string& ptr, int depth) {
  std::string rel;
  if (!ctx_.readString(j["prefab"], ptr + "/prefab", rel)) return nullptr;
  if (depth > kMaxPrefabDepth) {
    ctx_.error(ptr + "/prefab", "prefabs nested deeper than 16 (a prefab that includes itself?)");
    return nullptr;
  }
  const std::string file = engine_.resolveData(rel);
  if (file.empty()) {
    ctx_.error(ptr + "/prefab", "prefab file \"" + rel + "\" not found");
    return nullptr;
  }
  std::string text, why;
  std::shared_ptr<const json> parsed;
  if (!readText(file, text, why) || !(parsed = parsedFile(file, text, why))) {
    ctx_.error(ptr + "/prefab", "prefab " + rel + ": " + why);
    return nullptr;
  }
  const json& doc = *parsed;
  if (!doc.is_object() || !doc.contains("object") || !doc.at("object").is_object()) {
    ctx_.error(ptr + "/prefab", "prefab " + rel + " needs an \"object\"");
    return nullptr;
  }
  json params = doc.contains("params") && doc.at("params").is_object() ? doc.at("params") : json::object();
  if (j.contains("params")) {
    if (!j["params"].is_object()) {
      ctx_.error(ptr + "/params", "expected an object, found " + jsonKind(j["params"]));
      return nullptr;
    }
    for (auto& [k, v] : j["params"].items()) params[k] = v;
  }
  json root = doc.at("object");
  if (!substitute(root, params, ptr + "/prefab(" + rel + ")/object", ctx_)) return nullptr;
  // The instance's own name, placement and flag win over the prefab's.
  for (const char* key : {"name", "position", "rotation", "scale", "active"})
    if (j.contains(key)) root[key] = j[key];
  auto obj = object(root, ptr + "/prefab(" + rel + ")/object", depth + 1);
  return obj;
}

std::unique_ptr<SceneObject> Builder::object(const json& j, const std::string& ptr, int depth) {
  if (level_ >= kMaxObjectDepth) {
    ctx_.error(ptr, "objects nested deeper than " + std::to_string(kMaxObjectDepth) + " levels");
    return nullptr;
  }
  struct Level {
    int& n;
    ~Level() { --n; }
  } level{++level_};
  if (!j.is_object()) {
    ctx_.error(ptr, "an object must be a JSON object, found " + jsonKind(j));
    return nullptr;
  }
  if (j.contains("prefab")) {
    ctx_.prefabStack.push_back(nullptr);  // placeholder: filled once the root exists
    auto p = prefab(j, ptr, depth);
    ctx_.prefabStack.pop_back();
    return p;
  }
  std::string name;
  if (!j.contains("name")) {
    ctx_.error(ptr, "an object needs a \"name\"");
    return nullptr;
  }
  if (!ctx_.readString(j["name"], ptr + "/name", name)) return nullptr;
  auto obj = std::make_unique<SceneObject>(engine_, name);
  if (!ctx_.prefabStack.empty() && ctx_.prefabStack.back() == nullptr) ctx_.prefabStack.back() = obj.get();
  bool ok = transform(*obj, j, ptr);
  if (j.contains("components")) ok &= components(*obj, j["components"], ptr + "/components");
  // One component per entry as a rule; where a loader made more, the art is
  // placed at its object.
  const bool oneEach =
      j.contains("components") && j["components"].is_array() && j["components"].size() == obj->components().size();
  for (std::size_t i = 0; i < obj->components().size(); ++i) {
    Component* c = obj->components()[i].get();
    const std::string cp = oneEach ? ptr + "/components/" + std::to_string(i) : ptr;
    const std::string at = oneEach ? cp + "/art" : cp;
    if (auto* sp = dynamic_cast<Sprite*>(c)) checkArt(engine_, ctx_, *obj, sp->art.path, at);
    if (auto* im = dynamic_cast<UiImage*>(c)) checkArt(engine_, ctx_, *obj, im->art.path, at);
    if (auto* pe = dynamic_cast<ParticleEffect*>(c)) checkArt(engine_, ctx_, *obj, pe->art.path, at);
    if (auto* sc = dynamic_cast<Script*>(c))
      for (const FieldDesc& f : sc->classDesc().fields)
        if (f.type == FieldType::Art)
          checkArt(engine_, ctx_, *obj, static_cast<Art*>(f.address(sc))->path,
                   oneEach ? cp + "/fields/" + f.name : cp);
  }
  if (j.contains("children")) {
    const json& ch = j["children"];
    if (!ch.is_array()) {
      ctx_.error(ptr + "/children", "expected an array, found " + jsonKind(ch));
      return nullptr;
    }
    for (std::size_t i = 0; i < ch.size(); ++i) {
      auto c = object(ch[i], ptr + "/children/" + std::to_string(i), depth);
      if (!c) {
        ok = false;
        continue;
      }
      obj->adoptChild(std::move(c));
    }
  }
  static const char* known[] = {"name", "position", "rotation", "scale", "active", "components", "children"};
  for (auto& [k, v] : j.items()) {
    bool isKnown = false;
    for (const char* kk : known) isKnown |= k == kk;
    if (!isKnown) {
      ctx_.error(ptr + "/" + k, "unknown key \"" + k + "\" of an object");
      ok = false;
    }
  }
  return ok ? std::move(obj) : nullptr;
}

bool Builder::components(SceneObject& o, const json& list, const std::string& ptr) {
  if (!list.is_array()) {
    ctx_.error(ptr, "expected an array, found " + jsonKind(list));
    return false;
  }
  bool ok = true;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const json& c = list[i];
    const std::string p = ptr + "/" + std::to_string(i);
    if (!c.is_object()) {
      ctx_.error(p, "a component must be a JSON object, found " + jsonKind(c));
      ok = false;
      continue;
    }
    // A component with a "type" is a built-in one (a button has a "script"
    // key of its own); without one, a "script" names a script class.
    if (!c.contains("type") && c.contains("script")) {
      ok &= script(o, c, p);
      continue;
    }
    std::string type;
    if (!c.contains("type") || !ctx_.readString(c["type"], p + "/type", type)) {
      if (!c.contains("type")) ctx_.error(p, "a component needs a \"type\" or a \"script\"");
      ok = false;
      continue;
    }
    const ComponentLoader* loader = findComponentLoader(type);
    if (!loader) {
      ctx_.error(p + "/type", "unknown component type \"" + type + "\"");
      ok = false;
      continue;
    }
    const std::size_t before = o.components().size();
    ok &= (*loader)(o, c, p, ctx_);
    if (c.contains("enabled") && o.components().size() > before) {
      bool en = true;
      ok &= ctx_.readBool(c["enabled"], p + "/enabled", en);
      o.components().back()->setEnabled(en);
    }
  }
  return ok;
}

bool Builder::script(SceneObject& o, const json& j, const std::string& ptr) {
  std::string cls;
  if (!ctx_.readString(j["script"], ptr + "/script", cls)) return false;
  std::unique_ptr<Script> s = ScriptRegistry::instance().create(cls);
  if (!s) {
    ctx_.error(ptr + "/script", "unknown script class \"" + cls + "\"");
    return false;
  }
  bool ok = true;
  if (j.contains("enabled")) {
    bool en = true;
    ok &= ctx_.readBool(j["enabled"], ptr + "/enabled", en);
    s->setEnabled(en);
  }
  Script* raw = s.get();
  o.attach(std::move(s));
  if (j.contains("fields")) {
    const json& fields = j["fields"];
    if (!fields.is_object()) {
      ctx_.error(ptr + "/fields", "expected an object, found " + jsonKind(fields));
      return false;
    }
    const ClassDesc& desc = raw->classDesc();
    for (auto& [name, value] : fields.items()) {
      const FieldDesc* f = desc.field(name);
      if (!f) {
        ctx_.error(ptr + "/fields/" + name, "script " + cls + " has no field \"" + name + "\"");
        ok = false;
        continue;
      }
      ok &= fieldFromJson(*f, static_cast<void*>(raw), value, ptr + "/fields/" + name, ctx_);
    }
  }
  return ok;
}

}  // namespace

// --- Reading files -------------------------------------------------------------------

std::vector<std::unique_ptr<SceneObject>> readSceneJson(Engine& engine, const std::string& text, LoadContext& ctx) {
  std::vector<std::unique_ptr<SceneObject>> roots;
  json doc;
  std::string why;
  if (!parseJson(text, doc, why)) {
    ctx.error("", why);
    return {};
  }
  if (!doc.is_object()) {
    ctx.error("", "a scene file is a JSON object, found " + jsonKind(doc));
    return {};
  }
  if (!doc.contains("objects") || !doc.at("objects").is_array()) {
    ctx.error("/objects", "a scene file needs an \"objects\" array");
    return {};
  }
  try {
    Builder b(engine, ctx);
    const json& objs = doc.at("objects");
    for (std::size_t i = 0; i < objs.size(); ++i)
      if (auto o = b.object(objs[i], "/objects/" + std::to_string(i), 0)) roots.push_back(std::move(o));
    if (!ctx.ok()) return {};
    std::vector<SceneObject*> raw;
    for (auto& r : roots) raw.push_back(r.get());
    ctx.resolveRefs(raw);
  } catch (const nlohmann::json::exception& e) {
    // A value the typed readers let through that the JSON library refuses.
    ctx.error("", "cannot read the scene: " + jsonReason(e));
  }
  if (!ctx.ok()) return {};
  return roots;
}

namespace {

// Every prefab and art file a parsed document names, warmed (prefab files
// and their prefabs parsed, art files checked), within a bounded depth.
void warmNamed(const std::vector<std::string>& dataDirs, const json& j, int depth);

void warmFile(const std::vector<std::string>& dataDirs, const std::string& file, int depth) {
  std::string text, why;
  if (depth > kMaxPrefabDepth || !readText(file, text, why)) return;
  if (depth == 0) {  // the scene file itself: parsed for what it names, not kept
    json doc;
    if (parseJson(text, doc, why)) warmNamed(dataDirs, doc, depth + 1);
  } else if (auto doc = parsedFile(file, text, why)) {
    warmNamed(dataDirs, *doc, depth + 1);
  }
}

void warmNamed(const std::vector<std::string>& dataDirs, const json& j, int depth) {
  if (j.is_object()) {
    for (auto& [key, value] : j.items()) {
      if (key == "prefab" && value.is_string()) {
        if (const std::string f = resolveDataIn(dataDirs, value.get<std::string>()); !f.empty()) warmFile(dataDirs, f, depth);
      } else {
        warmNamed(dataDirs, value, depth);
      }
    }
  } else if (j.is_array()) {
    for (const json& v : j) warmNamed(dataDirs, v, depth);
  } else if (j.is_string()) {
    const std::string& s = j.get_ref<const std::string&>();
    if (s.size() > 4 && s.compare(s.size() - 4, 4, ".svg") == 0 && s.find("${") == std::string::npos)
      if (const std::string f = resolveDataIn(dataDirs, "assets/" + s); !f.empty()) artVerdict(f);
  }
}

}  // namespace

std::vector<std::unique_ptr<SceneObject>> readSceneFile(Engine& engine, const std::string& path, LoadContext& ctx) {
  std::string text, why;
  if (!readText(path, text, why)) {
    ctx.error("", why);
    return {};
  }
  return readSceneJson(engine, text, ctx);
}

void warmSceneFile(const std::vector<std::string>& dataDirs, const std::string& sceneFile) {
  const std::string file = std::filesystem::path(sceneFile).is_absolute() ? sceneFile : resolveDataIn(dataDirs, sceneFile);
  if (!file.empty()) warmFile(dataDirs, file, 0);
}

}  // namespace fizz
