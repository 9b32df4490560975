// Scene file reader: JSON to detached objects, prefab instancing with
// parameters, deferred reference resolution, and field conversion shared
// with the driver. Nothing here throws past its own boundary: every problem
// becomes an error with the file, the JSON pointer and the reason.
#include "platform/scene_file.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/art_file.h"
#include "platform/camera.h"
#include "platform/collider.h"
#include "platform/engine.h"
#include "platform/json_input.h"
#include "platform/log.h"
#include "platform/particles.h"
#include "platform/script.h"
#include "platform/sound.h"
#include "platform/sprite.h"
#include "platform/ui.h"

namespace fizz {

using nlohmann::json;

namespace {
// 16u << 20 is 16777216 bytes. readText() spells the limit out as "16 MiB" in its message, so the
// two have to change together.
constexpr std::uintmax_t kMaxSceneBytes = 16u << 20;
// Compared with the depth that prefab() receives: 0 for objects of the scene itself, one more for
// each prefab file entered. The error text there repeats the 16 by hand.
constexpr int kMaxPrefabDepth = 16;
// Objects nested in objects (across prefabs); the builder recurses once per level.
constexpr int kMaxObjectDepth = 256;

// The map is a function-local static, so it is built on first use. That matters because
// registerBuiltins() runs during static initialisation, when a map at namespace scope in some
// other order might not exist yet.
std::map<std::string, ComponentLoader>& loaders() {
  static std::map<std::string, ComponentLoader> m;
  return m;
}

// Reads a whole file into out. On failure why gets the reason without the path, because the
// callers put the file or prefab name into the error themselves.
bool readText(const std::string& path, std::string& out, std::string& why) {
  std::error_code ec;
  // The size is asked for before the file is opened, so an oversized file is turned away without
  // being loaded. A path that does not exist also ends here, through ec.
  const auto size = std::filesystem::file_size(path, ec);
  if (ec) {
    why = "cannot read the file (" + ec.message() + ")";
    return false;
  }
  if (size > kMaxSceneBytes) {
    why = "file is larger than 16 MiB";
    return false;
  }
  // Binary mode keeps the bytes as they are on disk, with no newline translation before the JSON
  // parser sees them.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    why = "cannot open the file";
    return false;
  }
  std::ostringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  return true;
}

bool parseJson(const std::string& text, json& out, std::string& why) { return parseJsonInput(text, out, why); }

// Natural size of an SVG picture in world units (100 px = 1 unit), from its
// <svg> element as the rasteriser reads it; 1 x 1 when it cannot be read.
Vec2 artNaturalSize(Engine& engine, const std::string& art) {
  // Keyed by the art name as written in the scene, and kept for the life of the process. The
  // fallback size is cached too, so an unreadable picture is not tried again.
  static std::map<std::string, Vec2> cache;
  if (auto it = cache.find(art); it != cache.end()) return it->second;
  Vec2 size{1, 1};
  const std::string file = engine.resolveData("assets/" + art);
  // A missing file is reported by checkArt(), with the object that wants it.
  if (Vec2 natural; !file.empty() && svgNaturalSize(file, natural)) {
    // A picture of 250 x 100 px becomes 2.5 x 1 units.
    size = {natural.x / 100, natural.y / 100};
  }
  cache[art] = size;
  return size;
}

// Prefab parameters: "${name}" as a whole string takes the parameter's value
// (of any type); inside a longer string it is replaced by its text.
bool substitute(json& j, const json& params, const std::string& ptr, LoadContext& ctx) {
  // Works on j in place and recurses through arrays and objects. Inserted values are not scanned
  // again, so a parameter whose own text contains "${" is left as it is.
  if (j.is_string()) {
    const std::string s = j.get<std::string>();
    // The whole-string case: starts with "${", ends with "}" and has no second "${". "${a}${b}"
    // therefore goes to the text path below, and so does "${}", whose length of 3 fails the size
    // test and which is then looked up as a parameter with an empty name.
    if (s.size() > 3 && s.rfind("${", 0) == 0 && s.back() == '}' && s.find("${", 2) == std::string::npos) {
      const std::string key = s.substr(2, s.size() - 3);
      // The check has to come before params[key]: params is const, and the const operator[] of
      // nlohmann::json needs the key to exist.
      if (!params.contains(key)) {
        ctx.error(ptr, "unknown prefab parameter \"" + key + "\"");
        return false;
      }
      // Copies the JSON value itself, so with hp = 5 the string "${hp}" turns into the number 5
      // and passes readInt(), where the text "5" would not.
      j = params[key];
      return true;
    }
    std::string out;
    // pos is where the part not yet copied begins. For "door_${n}_left" with n = 3 the loop
    // appends "door_", then "3", moves pos past the brace, and the next round finds no "${" and
    // appends "_left".
    std::size_t pos = 0;
    while (true) {
      const std::size_t at = s.find("${", pos);
      if (at == std::string::npos) {
        out += s.substr(pos);
        break;
      }
      const std::size_t close = s.find('}', at);
      if (close == std::string::npos) {
        ctx.error(ptr, "unclosed \"${\" in \"" + s + "\"");
        return false;
      }
      const std::string key = s.substr(at + 2, close - at - 2);
      if (!params.contains(key)) {
        ctx.error(ptr, "unknown prefab parameter \"" + key + "\"");
        return false;
      }
      out += s.substr(pos, at - pos);
      // Strings go in bare because dump() would put quotes around them. Other types use their JSON
      // text, such as 3 or true.
      out += params[key].is_string() ? params[key].get<std::string>() : params[key].dump();
      pos = close + 1;
    }
    j = out;
    return true;
  }
  // Failures are gathered with &= and do not stop the walk, so one pass reports the bad parameters
  // of the whole tree.
  bool ok = true;
  if (j.is_array()) {
    for (std::size_t i = 0; i < j.size(); ++i) ok &= substitute(j[i], params, ptr + "/" + std::to_string(i), ctx);
  } else if (j.is_object()) {
    // Only the values are substituted. A "${name}" inside an object key stays as it is.
    for (auto& [k, v] : j.items()) ok &= substitute(v, params, ptr + "/" + k, ctx);
  }
  return ok;
}

// The art an object names: a file that is missing or past the art caps is
// reported once, naming the object that wants it, in every mode (the
// renderer, when there is one, then draws a placeholder without a word more).
void checkArt(Engine& engine, LoadContext& ctx, const SceneObject& o, const std::string& art, const std::string& ptr) {
  // Empty means that no art was named, and "builtin:" names do not refer to files, so neither has
  // anything to look up.
  if (art.empty() || art.rfind("builtin:", 0) == 0) return;
  static std::mutex m;
  // Keyed by the resolved path, so two names that lead to the same file share one verdict. The
  // file is examined on first use and the answer is kept for the life of the process.
  static std::map<std::string, std::string> verdicts;  // file -> "" or why it is refused
  const std::string file = engine.resolveData("assets/" + art);
  // Stays in force when resolveData() finds no file; otherwise the verdict replaces it.
  std::string why = "not found";
  if (!file.empty()) {
    // Held while checkArtFile() runs, so a second caller wanting the same file waits for the
    // verdict and does not repeat the check.
    std::lock_guard lock(m);
    auto it = verdicts.find(file);
    if (it == verdicts.end()) it = verdicts.emplace(file, checkArtFile(file)).first;
    why = it->second;
  }
  if (why.empty()) return;
  // This is a warning and not a ctx.error(), so bad art does not make the load fail. The key is
  // the art name, which means that only the first object asking for it is named in the log.
  Log::warnOnce("art:" + art, "art \"assets/" + art + "\"" + (file.empty() ? "" : " (" + file + ")") + " for \"" +
                                  o.name() + "\" (" + ctx.file() + ": " + ptr + ") " +
                                  (file.empty() ? why : "is refused: " + why) + "; a placeholder is drawn");
}

// Turns JSON into a tree of detached objects. object() is the entry point and recurses through
// children; an entry with a "prefab" key goes through prefab(), which loads the file and calls
// object() again on its root. References between objects are only queued in the context here,
// since their targets may not have been built yet.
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

// Applies placement and the active flag. Keys that are absent leave the object's defaults alone.
// After a failed read the setter still runs with the fallback value, which does no harm because
// object() drops the object once ok is false.
bool Builder::transform(SceneObject& o, const json& j, const std::string& ptr) {
  bool ok = true;
  if (j.contains("position")) {
    Vec3 p{};
    ok &= ctx_.readVec3(j["position"], ptr + "/position", p);
    o.transform().setLocalPosition(p);
  }
  if (j.contains("rotation")) {
    Vec3 r{};
    // A single number is a turn about z, the usual case in 2D: 90 gives the angles (0, 0, 90).
    if (j["rotation"].is_number()) ok &= ctx_.readFloat(j["rotation"], ptr + "/rotation", r.z);
    else ok &= ctx_.readVec3(j["rotation"], ptr + "/rotation", r);
    o.transform().setLocalEulerAngles(r);
  }
  if (j.contains("scale")) {
    Vec3 s{1, 1, 1};
    if (j["scale"].is_number()) {
      float u = 1;
      ok &= ctx_.readFloat(j["scale"], ptr + "/scale", u);
      // A uniform scale applies to x and y only: 2 gives (2, 2, 1).
      s = {u, u, 1};
    } else if (j["scale"].is_array() && j["scale"].size() == 2) {
      // Two numbers are handled apart from readVec3(), which would accept them but replace the
      // whole vector, so the z of 1 set above would be lost to Vec3's own default.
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

// Builds one instance: load the file, merge the parameters, substitute them, lay the instance's
// own keys over the root, then build the result as an ordinary object. The file is read and parsed
// anew for each instance. Any failure gives null with the error already recorded.
std::unique_ptr<SceneObject> Builder::prefab(const json& j, const std::string& ptr, int depth) {
  std::string rel;
  if (!ctx_.readString(j["prefab"], ptr + "/prefab", rel)) return nullptr;
  // Stops a prefab that includes itself. Each round passes depth + 1, so the chain ends when depth
  // reaches 17.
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
  json doc;
  if (!readText(file, text, why) || !parseJson(text, doc, why)) {
    ctx_.error(ptr + "/prefab", "prefab " + rel + ": " + why);
    return nullptr;
  }
  if (!doc.is_object() || !doc.contains("object") || !doc["object"].is_object()) {
    ctx_.error(ptr + "/prefab", "prefab " + rel + " needs an \"object\"");
    return nullptr;
  }
  // The prefab's "params" act as defaults; it is a copy, so the overlay below does not touch doc.
  json params = doc.contains("params") && doc["params"].is_object() ? doc["params"] : json::object();
  if (j.contains("params")) {
    if (!j["params"].is_object()) {
      ctx_.error(ptr + "/params", "expected an object, found " + jsonKind(j["params"]));
      return nullptr;
    }
    // The instance's values win. With defaults {"hp": 3, "art": "a.svg"} and an instance giving
    // {"hp": 5}, the result is {"hp": 5, "art": "a.svg"}.
    for (auto& [k, v] : j["params"].items()) params[k] = v;
  }
  json root = doc["object"];
  // Runs before nested prefabs are opened, so an outer parameter can be handed on by writing
  // "${hp}" in an inner entry's "params"; the inner file sees only its own parameters. It also
  // runs before the overlay below, so the instance's own name and placement are not searched for
  // this prefab's parameters.
  if (!substitute(root, params, ptr + "/prefab(" + rel + ")/object", ctx_)) return nullptr;
  // The instance's own name, placement and flag win over the prefab's.
  for (const char* key : {"name", "position", "rotation", "scale", "active"})
    if (j.contains(key)) root[key] = j[key];
  // If the root is itself a "prefab" entry, object() comes back to prefab() and the keys just laid
  // over it win again at that level. The pointer keeps the prefab's name, so an error inside the
  // file can be traced to the instance that loaded it.
  auto obj = object(root, ptr + "/prefab(" + rel + ")/object", depth + 1);
  return obj;
}

// Builds one entry with its components and children, or returns null when anything in it failed.
// Most errors do not stop the work at once, so a single load can list many problems; a missing
// name, a bad "children" type or excess depth ends it early.
std::unique_ptr<SceneObject> Builder::object(const json& j, const std::string& ptr, int depth) {
  // Tested before the counter goes up, so a refused object leaves level_ unchanged. A prefab
  // instance takes two levels: its entry, and the root built from the file.
  if (level_ >= kMaxObjectDepth) {
    ctx_.error(ptr, "objects nested deeper than " + std::to_string(kMaxObjectDepth) + " levels");
    return nullptr;
  }
  // The destructor lowers level_ on every way out, early returns and exceptions included. The
  // member is a reference to level_ itself, which works because ++level_ yields the variable and
  // not a copy.
  struct Level {
    int& n;
    ~Level() { --n; }
  } level{++level_};
  if (!j.is_object()) {
    ctx_.error(ptr, "an object must be a JSON object, found " + jsonKind(j));
    return nullptr;
  }
  if (j.contains("prefab")) {
    // Each instance pushes its own slot, so "./" paths inside a nested prefab refer to the nearest
    // prefab root and not to the outer one. The pop after prefab() returns brings the outer root
    // back.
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
  // Only the first object built in a prefab finds the slot still null, and that is its root. This
  // has to happen before the components are read, because deferRef() copies the slot when it
  // queues a reference.
  if (!ctx_.prefabStack.empty() && ctx_.prefabStack.back() == nullptr) ctx_.prefabStack.back() = obj.get();
  // From here on ok collects failures while the work goes on, so that components and children
  // report theirs as well.
  bool ok = transform(*obj, j, ptr);
  if (j.contains("components")) ok &= components(*obj, j["components"], ptr + "/components");
  // One component per entry as a rule; where a loader made more, the art is
  // placed at its object.
  const bool oneEach =
      j.contains("components") && j["components"].is_array() && j["components"].size() == obj->components().size();
  // Runs after the loaders, so it sees the final art paths, including defaults that the JSON did
  // not mention.
  for (std::size_t i = 0; i < obj->components().size(); ++i) {
    Component* c = obj->components()[i].get();
    const std::string cp = oneEach ? ptr + "/components/" + std::to_string(i) : ptr;
    const std::string at = oneEach ? cp + "/art" : cp;
    if (auto* sp = dynamic_cast<Sprite*>(c)) checkArt(engine_, ctx_, *obj, sp->art.path, at);
    if (auto* im = dynamic_cast<UiImage*>(c)) checkArt(engine_, ctx_, *obj, im->art.path, at);
    if (auto* pe = dynamic_cast<ParticleEffect*>(c)) checkArt(engine_, ctx_, *obj, pe->art.path, at);
    // Scripts declare their art as described fields, so these are found through the class
    // description. f.address() gets the Script pointer, the same type script() passes to
    // fieldFromJson().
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
      // depth is passed on unchanged because it counts prefab files, not nesting of objects;
      // level_ does the latter.
      auto c = object(ch[i], ptr + "/children/" + std::to_string(i), depth);
      if (!c) {
        ok = false;
        // A failed child does not end the loop, so its siblings are still checked.
        continue;
      }
      obj->adoptChild(std::move(c));
    }
  }
  // "prefab" is missing here because such entries have already left through prefab(). "params" on
  // an object without a prefab is thus an unknown key.
  static const char* known[] = {"name", "position", "rotation", "scale", "active", "components", "children"};
  for (auto& [k, v] : j.items()) {
    bool isKnown = false;
    for (const char* kk : known) isKnown |= k == kk;
    if (!isKnown) {
      ctx_.error(ptr + "/" + k, "unknown key \"" + k + "\" of an object");
      ok = false;
    }
  }
  // A failed object is destroyed here with the children it adopted. References queued for it may
  // still hold pointers into it, which is why readSceneJson() does not resolve any after an error.
  return ok ? std::move(obj) : nullptr;
}

// Adds the components in list order. A bad entry is reported and skipped while the rest are still
// read.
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
    // Remembered so that "enabled" is applied only if the loader really added something. Otherwise
    // back() would switch an earlier component, or be called on an empty list.
    const std::size_t before = o.components().size();
    ok &= (*loader)(o, c, p, ctx_);
    if (c.contains("enabled") && o.components().size() > before) {
      bool en = true;
      ok &= ctx_.readBool(c["enabled"], p + "/enabled", en);
      // Where a loader adds several components, the flag reaches only the last one.
      o.components().back()->setEnabled(en);
    }
  }
  return ok;
}

// Creates a script by class name and fills its described fields. The fields are looked up by name
// in the class description, so a misspelt one is an error and not silently dropped.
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
  // The raw pointer is taken before the move, since s is empty once the object owns the script.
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
      // The pointer must be a Script* when it turns into void*: fieldFromJson() casts it back to
      // Script*, and a round trip through void* is only valid with the same type.
      ok &= fieldFromJson(*f, static_cast<void*>(raw), value, ptr + "/fields/" + name, ctx_);
    }
  }
  return ok;
}

// --- Built-in component loaders -------------------------------------------------

bool rejectUnknown(const json& j, const std::string& ptr, LoadContext& ctx, std::initializer_list<const char*> keys) {
  bool ok = true;
  for (auto& [k, v] : j.items()) {
    // "type" and "enabled" belong to components(), so they are allowed for any loader without
    // being listed. All other accepted keys must appear in keys, or a loader would refuse a key
    // that it reads.
    bool known = k == "type" || k == "enabled";
    for (const char* kk : keys) known |= k == kk;
    if (!known) {
      ctx.error(ptr + "/" + k, "unknown key \"" + k + "\"");
      ok = false;
    }
  }
  return ok;
}

// The loaders share a pattern: add the component first, then read straight into its members, so a
// key left out keeps the member's default. ok &= lets later keys be checked after a failure. A new
// key needs both a read and an entry in the rejectUnknown() list.
void registerBuiltins() {
  registerComponentLoader("Sprite", [](SceneObject& o, const json& j, const std::string& p, LoadContext& ctx) {
    auto* s = o.add<Sprite>();
    bool ok = rejectUnknown(j, p, ctx, {"art", "color", "size", "mode", "pivot", "layer", "order", "flipX"});
    if (j.contains("art")) ok &= ctx.readString(j["art"], p + "/art", s->art.path);
    if (j.contains("color")) ok &= ctx.readColor(j["color"], p + "/color", s->color);
    if (j.contains("pivot")) ok &= ctx.readVec2(j["pivot"], p + "/pivot", s->pivot);
    if (j.contains("layer")) ok &= ctx.readString(j["layer"], p + "/layer", s->sortingLayer);
    if (j.contains("order")) ok &= ctx.readInt(j["order"], p + "/order", s->sortingOrder);
    if (j.contains("flipX")) ok &= ctx.readBool(j["flipX"], p + "/flipX", s->flipX);
    if (j.contains("mode")) {
      std::string m;
      ok &= ctx.readString(j["mode"], p + "/mode", m);
      // An empty m is let through because that is what a failed readString() leaves behind, and it
      // has already reported the problem.
      if (m == "sized") s->drawMode = DrawMode::Sized;
      else if (m != "simple" && !m.empty()) {
        ctx.error(p + "/mode", "mode must be \"simple\" or \"sized\", not \"" + m + "\"");
        ok = false;
      }
    }
    // This has to come after "art" is read: without a "size", a sprite with art takes the
    // picture's natural size. A size given in the file wins even if the art has another shape.
    if (j.contains("size")) ok &= ctx.readVec2(j["size"], p + "/size", s->size);
    else if (s->art) s->size = artNaturalSize(ctx.engine(), s->art.path);
    return ok;
  });
  registerComponentLoader("BoxCollider", [](SceneObject& o, const json& j, const std::string& p, LoadContext& ctx) {
    auto* c = o.add<BoxCollider>();
    bool ok = rejectUnknown(j, p, ctx, {"size", "offset", "trigger"});
    if (j.contains("size")) ok &= ctx.readVec2(j["size"], p + "/size", c->size);
    if (j.contains("offset")) ok &= ctx.readVec2(j["offset"], p + "/offset", c->offset);
    if (j.contains("trigger")) ok &= ctx.readBool(j["trigger"], p + "/trigger", c->isTrigger);
    // Checks the final values, so the defaults are tested as well when "size" is absent. Written
    // as a negated test, it would refuse NaN too, which x <= 0 would let pass.
    if (!(c->size.x > 0 && c->size.y > 0)) {
      ctx.error(p + "/size", "a box collider needs a positive width and height");
      ok = false;
    }
    return ok;
  });
  registerComponentLoader("CircleCollider", [](SceneObject& o, const json& j, const std::string& p, LoadContext& ctx) {
    auto* c = o.add<CircleCollider>();
    bool ok = rejectUnknown(j, p, ctx, {"radius", "offset", "trigger"});
    if (j.contains("radius")) ok &= ctx.readFloat(j["radius"], p + "/radius", c->radius);
    if (j.contains("offset")) ok &= ctx.readVec2(j["offset"], p + "/offset", c->offset);
    if (j.contains("trigger")) ok &= ctx.readBool(j["trigger"], p + "/trigger", c->isTrigger);
    if (!(c->radius > 0)) {
      ctx.error(p + "/radius", "a circle collider needs a positive radius");
      ok = false;
    }
    return ok;
  });
  registerComponentLoader("Body", [](SceneObject& o, const json& j, const std::string& p, LoadContext& ctx) {
    auto* b = o.add<Body>();
    bool ok = rejectUnknown(j, p, ctx, {"gravityScale"});
    if (j.contains("gravityScale")) ok &= ctx.readFloat(j["gravityScale"], p + "/gravityScale", b->gravityScale);
    return ok;
  });
  registerComponentLoader("Camera", [](SceneObject& o, const json& j, const std::string& p, LoadContext& ctx) {
    auto* c = o.add<Camera>();
    bool ok = rejectUnknown(j, p, ctx, {"size", "aspect", "background"});
    if (j.contains("size")) ok &= ctx.readFloat(j["size"], p + "/size", c->orthographicSize);
    if (j.contains("aspect")) ok &= ctx.readFloat(j["aspect"], p + "/aspect", c->aspect);
    if (j.contains("background")) ok &= ctx.readColor(j["background"], p + "/background", c->background);
    // Reported at the component and not at one key, as either value may be the wrong one.
    if (!(c->orthographicSize > 0) || !(c->aspect > 0)) {
      ctx.error(p, "a camera needs a positive size and aspect");
      ok = false;
    }
    return ok;
  });
  registerComponentLoader("SoundSource", [](SceneObject& o, const json& j, const std::string& p, LoadContext& ctx) {
    auto* s = o.add<SoundSource>();
    bool ok = rejectUnknown(j, p, ctx, {"clip", "loop", "volume", "playOnAwake"});
    if (j.contains("clip")) ok &= ctx.readString(j["clip"], p + "/clip", s->clip.name);
    if (j.contains("loop")) ok &= ctx.readBool(j["loop"], p + "/loop", s->loop);
    if (j.contains("volume")) ok &= ctx.readFloat(j["volume"], p + "/volume", s->volume);
    if (j.contains("playOnAwake")) ok &= ctx.readBool(j["playOnAwake"], p + "/playOnAwake", s->playOnAwake);
    // An unknown clip only gets a warning and the load goes on. When no clips are registered at
    // all, the check is skipped, as every name would otherwise look unknown.
    if (s->clip && !ClipRegistry::find(s->clip.name) && !ClipRegistry::names().empty())
      Log::warnOnce("clip:" + s->clip.name, ctx.file() + ": " + p + ": unknown sound clip \"" + s->clip.name + "\"");
    return ok;
  });
  registerComponentLoader("Canvas", [](SceneObject& o, const json& j, const std::string& p, LoadContext& ctx) {
    auto* c = o.add<Canvas>();
    bool ok = rejectUnknown(j, p, ctx, {"order"});
    if (j.contains("order")) ok &= ctx.readInt(j["order"], p + "/order", c->sortingOrder);
    return ok;
  });
  registerComponentLoader("UiRect", [](SceneObject& o, const json& j, const std::string& p, LoadContext& ctx) {
    auto* r = o.add<UiRect>();
    bool ok = rejectUnknown(j, p, ctx, {"anchor", "position", "size", "pivot"});
    if (j.contains("anchor")) ok &= ctx.readVec2(j["anchor"], p + "/anchor", r->anchor);
    if (j.contains("position")) ok &= ctx.readVec2(j["position"], p + "/position", r->position);
    if (j.contains("size")) ok &= ctx.readVec2(j["size"], p + "/size", r->size);
    if (j.contains("pivot")) ok &= ctx.readVec2(j["pivot"], p + "/pivot", r->pivot);
    return ok;
  });
  registerComponentLoader("UiImage", [](SceneObject& o, const json& j, const std::string& p, LoadContext& ctx) {
    auto* im = o.add<UiImage>();
    bool ok = rejectUnknown(j, p, ctx, {"art", "color", "catchTouches", "fill", "fillDirection"});
    if (j.contains("art")) ok &= ctx.readString(j["art"], p + "/art", im->art.path);
    if (j.contains("color")) ok &= ctx.readColor(j["color"], p + "/color", im->color);
    if (j.contains("catchTouches")) ok &= ctx.readBool(j["catchTouches"], p + "/catchTouches", im->catchesTouches);
    // Goes through a local and setFillAmount(), where the other keys are read straight into
    // members.
    if (j.contains("fill")) {
      float f = 1;
      ok &= ctx.readFloat(j["fill"], p + "/fill", f);
      im->setFillAmount(f);
    }
    if (j.contains("fillDirection")) {
      std::string d;
      // "none" is accepted but assigns nothing, so the image keeps its default direction.
      ok &= ctx.readString(j["fillDirection"], p + "/fillDirection", d);
      if (d == "horizontal") im->fillDirection = FillDirection::Horizontal;
      else if (d == "vertical") im->fillDirection = FillDirection::Vertical;
      else if (d != "none") {
        ctx.error(p + "/fillDirection", "expected \"horizontal\", \"vertical\" or \"none\"");
        ok = false;
      }
    }
    return ok;
  });
  registerComponentLoader("UiText", [](SceneObject& o, const json& j, const std::string& p, LoadContext& ctx) {
    auto* t = o.add<UiText>();
    bool ok = rejectUnknown(j, p, ctx, {"text", "fontSize", "color", "align", "bold"});
    if (j.contains("text")) ok &= ctx.readString(j["text"], p + "/text", t->text);
    if (j.contains("fontSize")) ok &= ctx.readFloat(j["fontSize"], p + "/fontSize", t->fontSize);
    if (j.contains("color")) ok &= ctx.readColor(j["color"], p + "/color", t->color);
    if (j.contains("bold")) ok &= ctx.readBool(j["bold"], p + "/bold", t->bold);
    if (j.contains("align")) {
      std::string a;
      ok &= ctx.readString(j["align"], p + "/align", a);
      if (a == "left") t->align = TextAlign::Left;
      else if (a == "right") t->align = TextAlign::Right;
      else if (a == "center") t->align = TextAlign::Center;
      else {
        ctx.error(p + "/align", "expected \"left\", \"center\" or \"right\"");
        ok = false;
      }
    }
    return ok;
  });
  registerComponentLoader("UiButton", [](SceneObject& o, const json& j, const std::string& p, LoadContext& ctx) {
    auto* b = o.add<UiButton>();
    bool ok = rejectUnknown(j, p, ctx, {"target", "script", "method", "arg"});
    if (j.contains("script")) ok &= ctx.readString(j["script"], p + "/script", b->script);
    if (j.contains("method")) ok &= ctx.readString(j["method"], p + "/method", b->method);
    if (j.contains("arg")) {
      // The JSON type picks the kind of argument: 3 is stored as an integer, "3" as text. Other
      // types, 3.5 among them, are refused.
      if (j["arg"].is_number_integer()) b->arg = j["arg"].get<int>();
      else if (j["arg"].is_string()) b->arg = j["arg"].get<std::string>();
      else {
        ctx.error(p + "/arg", "a button argument is an integer or a text, found " + jsonKind(j["arg"]));
        ok = false;
      }
    }
    std::string target;
    if (j.contains("target") && ctx.readString(j["target"], p + "/target", target)) {
      // The target may come later in the file, so the assignment waits for resolveRefs(). The
      // lambda holds a Handle and not a raw pointer, so it does nothing if the button has gone by
      // then.
      Handle<UiButton> h(b);
      ctx.deferRef(target, p + "/target", &o, [h](SceneObject* t) {
        if (UiButton* bb = h.get()) bb->target = t;
        return true;
      });
    } else {
      // Without a target, the button calls into its own object.
      b->target = &o;
    }
    return ok;
  });
}

// The comma expression runs the registration during static initialisation and yields true; the
// variable exists only for that side effect.
const bool gBuiltinsRegistered = (registerBuiltins(), true);

}  // namespace

// Names the kind of a value in words that fit after "found" in the error messages.
std::string jsonKind(const json& j) {
  switch (j.type()) {
    case json::value_t::null: return "null";
    case json::value_t::boolean: return "a boolean";
    case json::value_t::string: return "a text";
    case json::value_t::array: return "an array";
    case json::value_t::object: return "an object";
    case json::value_t::number_float: {
      // Whole numbers too large for 64 bits arrive as floating point.
      const double d = j.get<double>();
      // 1e20 gives "a whole number out of range", 2.5 gives "a number with a fraction". readInt()
      // compares against the first text, so the wording must stay the same in both places.
      return std::abs(d) >= 9007199254740992.0 && std::floor(d) == d ? "a whole number out of range"
                                                                     : "a number with a fraction";
    }
    case json::value_t::discarded: return "nothing";
    // Signed and unsigned integers land here.
    default: return "a number";
  }
}

// Registering a type again replaces the loader it had.
void registerComponentLoader(const std::string& type, ComponentLoader loader) { loaders()[type] = std::move(loader); }

const ComponentLoader* findComponentLoader(const std::string& type) {
  (void)gBuiltinsRegistered;
  // The pointer handed out stays valid while other types are registered, because std::map does not
  // move its nodes.
  auto it = loaders().find(type);
  return it == loaders().end() ? nullptr : &it->second;
}

// --- LoadContext ------------------------------------------------------------------

void LoadContext::error(const std::string& pointer, const std::string& reason) {
  // Keeps the first 50 errors and drops the rest, so a badly broken file cannot flood the list.
  if (errors_.size() < 50) errors_.push_back({file_, pointer, reason});
}

// This and the other readers follow one contract: on success out is set and true returned; on
// failure an error is recorded and out keeps its value. Callers rely on that to keep defaults.
bool LoadContext::readFloat(const json& j, const std::string& ptr, float& out) {
  if (!j.is_number()) {
    error(ptr, "expected a number, found " + jsonKind(j));
    return false;
  }
  const double d = j.get<double>();
  const float f = static_cast<float>(d);
  // Tested after narrowing, because a value can fit a double and still overflow a float: 1e39
  // becomes infinity here and is refused.
  if (!std::isfinite(f)) {
    error(ptr, "number out of range");
    return false;
  }
  out = f;
  return true;
}

bool LoadContext::readInt(const json& j, const std::string& ptr, int& out) {
  if (!j.is_number_integer()) {
    // 1.5 reads "expected a whole number, found a number with a fraction", while 1e20 is reported
    // as out of range, since it is a whole number that is simply too large.
    const std::string kind = jsonKind(j);
    error(ptr, kind == "a whole number out of range" ? "whole number out of range"
                                                     : "expected a whole number, found " + kind);
    return false;
  }
  const auto v = j.get<std::int64_t>();
  if (v < INT32_MIN || v > INT32_MAX) {
    error(ptr, "whole number out of range");
    return false;
  }
  out = static_cast<int>(v);
  return true;
}

bool LoadContext::readBool(const json& j, const std::string& ptr, bool& out) {
  if (!j.is_boolean()) {
    error(ptr, "expected true or false, found " + jsonKind(j));
    return false;
  }
  out = j.get<bool>();
  return true;
}

bool LoadContext::readString(const json& j, const std::string& ptr, std::string& out) {
  if (!j.is_string()) {
    error(ptr, "expected a text, found " + jsonKind(j));
    return false;
  }
  out = j.get<std::string>();
  return true;
}

bool LoadContext::readVec2(const json& j, const std::string& ptr, Vec2& out) {
  if (!j.is_array() || j.size() != 2) {
    error(ptr, "expected [x, y], found " + jsonKind(j));
    return false;
  }
  // Read into a local first, so a bad second number does not leave out half changed. The errors
  // point at the element, such as ".../size/1".
  Vec2 v;
  if (!readFloat(j[0], ptr + "/0", v.x) || !readFloat(j[1], ptr + "/1", v.y)) return false;
  out = v;
  return true;
}

bool LoadContext::readVec3(const json& j, const std::string& ptr, Vec3& out) {
  if (!j.is_array() || (j.size() != 2 && j.size() != 3)) {
    error(ptr, "expected [x, y] or [x, y, z], found " + jsonKind(j));
    return false;
  }
  // With two numbers z is Vec3's own default, and not the value out held before. A caller that
  // needs another z has to treat that case itself, as transform() does for scale.
  Vec3 v;
  if (!readFloat(j[0], ptr + "/0", v.x) || !readFloat(j[1], ptr + "/1", v.y)) return false;
  if (j.size() == 3 && !readFloat(j[2], ptr + "/2", v.z)) return false;
  out = v;
  return true;
}

// Accepts a hex text or an array of three or four numbers.
bool LoadContext::readColor(const json& j, const std::string& ptr, Color& out) {
  if (j.is_string()) {
    const std::string s = j.get<std::string>();
    auto hex = [](char c) -> int {
      if (c >= '0' && c <= '9') return c - '0';
      if (c >= 'a' && c <= 'f') return c - 'a' + 10;
      if (c >= 'A' && c <= 'F') return c - 'A' + 10;
      return -1;
    };
    if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
      // Starts at 1 so that "#rrggbb", which never reaches the fourth entry, comes out opaque.
      float ch[4] = {1, 1, 1, 1};
      // i walks over the pairs of digits, i + 1 skipping the '#'. Seven characters give i = 0, 2,
      // 4 and nine also give 6, so i / 2 is the channel.
      for (std::size_t i = 0; i + 1 < s.size(); i += 2) {
        const int hi = hex(s[i + 1]), lo = hex(s[i + 2]);
        if (hi < 0 || lo < 0) {
          error(ptr, "bad colour \"" + s + "\"");
          return false;
        }
        // For "#ff8000" the pairs are 255, 128 and 0, giving about (1, 0.502, 0, 1).
        ch[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
      }
      out = {ch[0], ch[1], ch[2], ch[3]};
      return true;
    }
    error(ptr, "a colour is \"#rrggbb\", \"#rrggbbaa\" or [r, g, b, a], not \"" + s + "\"");
    return false;
  }
  if (!j.is_array() || (j.size() != 3 && j.size() != 4)) {
    error(ptr, "expected a colour [r, g, b] or [r, g, b, a], found " + jsonKind(j));
    return false;
  }
  // Numbers in an array are taken as they stand and not divided by 255 as the hex pairs are. With
  // three of them, alpha stays at Color's own default.
  Color c;
  if (!readFloat(j[0], ptr + "/0", c.r) || !readFloat(j[1], ptr + "/1", c.g) || !readFloat(j[2], ptr + "/2", c.b))
    return false;
  if (j.size() == 4 && !readFloat(j[3], ptr + "/3", c.a)) return false;
  out = c;
  return true;
}

// Queues a reference for resolveRefs(). set receives the object found and returns false if it is
// of the wrong kind.
void LoadContext::deferRef(std::string path, std::string pointer, SceneObject*, std::function<bool(SceneObject*)> set) {
  // The prefab root is copied now because the stack is unwound by the time the references are
  // resolved. Null means the reference was written outside any prefab.
  refs_.push_back({std::move(path), std::move(pointer), prefabStack.empty() ? nullptr : prefabStack.back(),
                   std::move(set)});
}

// Call this once the whole tree is built and free of errors: the queue holds raw pointers to
// prefab roots, and paths are looked up among finished children.
void LoadContext::resolveRefs(const std::vector<SceneObject*>& roots) {
  for (PendingRef& r : refs_) {
    SceneObject* found = nullptr;
    std::string_view path = r.path;
    if (path.rfind("./", 0) == 0) {
      if (!r.prefabRoot) {
        error(r.pointer, "\"" + r.path + "\": a \"./\" path is only meaningful inside a prefab");
        continue;
      }
      // "./" alone is the prefab root itself; "./Arm/Hand" looks for "Arm/Hand" below it.
      found = path.size() == 2 ? r.prefabRoot : r.prefabRoot->findChild(path.substr(2));
    } else {
      // A leading slash is optional, so "/Hud/Score" and "Hud/Score" mean the same: root "Hud",
      // then the child path "Score".
      if (!path.empty() && path.front() == '/') path.remove_prefix(1);
      const std::size_t slash = path.find('/');
      const std::string_view first = path.substr(0, slash);
      // The first match wins. If a root has the right name but no such child, found stays null and
      // the next root of that name gets its turn.
      auto tryRoot = [&](SceneObject* root) {
        if (found || root->name() != first) return;
        found = slash == std::string_view::npos ? root : root->findChild(path.substr(slash + 1));
      };
      // The objects being loaded come first, so they win over a surviving object with the same
      // path.
      for (SceneObject* root : roots) tryRoot(root);
      // Objects already in the engine count only if they survive loads; the others would be gone
      // after the scene change and leave the reference dangling.
      for (auto& root : engine_.roots())
        if (root->survivesLoads()) tryRoot(root.get());
    }
    if (!found) {
      error(r.pointer, "no object at \"" + r.path + "\"");
      continue;
    }
    if (!r.set(found)) error(r.pointer, "the object at \"" + r.path + "\" is not of the kind this field needs");
  }
  // Each reference is resolved once. The queue is emptied so that its object pointers and setters
  // are not used by a later call.
  refs_.clear();
}

// --- Reading files -------------------------------------------------------------------

std::vector<std::unique_ptr<SceneObject>> readSceneJson(Engine& engine, const std::string& text, LoadContext& ctx) {
  // The load is all or nothing: any error gives an empty result, and the objects built so far are
  // destroyed with the vector.
  std::vector<std::unique_ptr<SceneObject>> roots;
  json doc;
  std::string why;
  if (!parseJson(text, doc, why)) {
    // An empty pointer refers to the document as a whole.
    ctx.error("", why);
    return {};
  }
  if (!doc.is_object()) {
    ctx.error("", "a scene file is a JSON object, found " + jsonKind(doc));
    return {};
  }
  if (!doc.contains("objects") || !doc["objects"].is_array()) {
    ctx.error("/objects", "a scene file needs an \"objects\" array");
    return {};
  }
  try {
    Builder b(engine, ctx);
    const json& objs = doc["objects"];
    // Goes on after a failed root, so errors from several objects are collected in one load.
    for (std::size_t i = 0; i < objs.size(); ++i)
      if (auto o = b.object(objs[i], "/objects/" + std::to_string(i), 0)) roots.push_back(std::move(o));
    // Has to come before resolveRefs(): after an error, queued references may point to prefab
    // roots that were destroyed with their failed parents.
    if (!ctx.ok()) return {};
    // Plain pointers for the lookup only; ownership stays with roots. They keep the order of the
    // file, which decides between roots of the same name.
    std::vector<SceneObject*> raw;
    for (auto& r : roots) raw.push_back(r.get());
    ctx.resolveRefs(raw);
  } catch (const nlohmann::json::exception& e) {
    // A value the typed readers let through that the JSON library refuses.
    ctx.error("", "cannot read the scene: " + jsonReason(e));
  }
  // Catches what came up after the first check: references that could not be resolved, or a JSON
  // exception.
  if (!ctx.ok()) return {};
  return roots;
}

std::vector<std::unique_ptr<SceneObject>> readSceneFile(Engine& engine, const std::string& path, LoadContext& ctx) {
  std::string text, why;
  if (!readText(path, text, why)) {
    ctx.error("", why);
    return {};
  }
  return readSceneJson(engine, text, ctx);
}

// --- Fields ------------------------------------------------------------------------------

bool fieldFromJson(const FieldDesc& f, void* owner, const json& v, const std::string& ptr, LoadContext& ctx) {
  // Writes a JSON value into the member that f describes. Plain values are stored at once. For
  // references, true only means that the path was well formed; a missing target shows up later in
  // resolveRefs().
  void* at = f.address(owner);
  switch (f.type) {
    case FieldType::Bool: return ctx.readBool(v, ptr, *static_cast<bool*>(at));
    case FieldType::Int: return ctx.readInt(v, ptr, *static_cast<int*>(at));
    case FieldType::Float: return ctx.readFloat(v, ptr, *static_cast<float*>(at));
    case FieldType::String: return ctx.readString(v, ptr, *static_cast<std::string*>(at));
    case FieldType::Vec2: return ctx.readVec2(v, ptr, *static_cast<Vec2*>(at));
    case FieldType::Vec3: return ctx.readVec3(v, ptr, *static_cast<Vec3*>(at));
    case FieldType::Color: return ctx.readColor(v, ptr, *static_cast<Color*>(at));
    case FieldType::Clip: return ctx.readString(v, ptr, static_cast<SoundClip*>(at)->name);
    case FieldType::Art: return ctx.readString(v, ptr, static_cast<Art*>(at)->path);
    case FieldType::FloatList:
    case FieldType::IntList:
    case FieldType::Vec3List:
    case FieldType::StringList:
    case FieldType::ClipList: {
      if (!v.is_array()) {
        ctx.error(ptr, "expected an array, found " + jsonKind(v));
        return false;
      }
      bool ok = true;
      for (std::size_t i = 0; i < v.size(); ++i) {
        const std::string p = ptr + "/" + std::to_string(i);
        if (f.type == FieldType::FloatList) {
          float x = 0;
          ok &= ctx.readFloat(v[i], p, x);
          if (i == 0) static_cast<std::vector<float>*>(at)->clear();
          static_cast<std::vector<float>*>(at)->push_back(x);
        } else if (f.type == FieldType::IntList) {
          int x = 0;
          ok &= ctx.readInt(v[i], p, x);
          if (i == 0) static_cast<std::vector<int>*>(at)->clear();
          static_cast<std::vector<int>*>(at)->push_back(x);
        } else if (f.type == FieldType::Vec3List) {
          Vec3 x;
          ok &= ctx.readVec3(v[i], p, x);
          if (i == 0) static_cast<std::vector<Vec3>*>(at)->clear();
          static_cast<std::vector<Vec3>*>(at)->push_back(x);
        } else if (f.type == FieldType::StringList) {
          std::string x;
          ok &= ctx.readString(v[i], p, x);
          if (i == 0) static_cast<std::vector<std::string>*>(at)->clear();
          static_cast<std::vector<std::string>*>(at)->push_back(x);
        } else {
          SoundClip x;
          ok &= ctx.readString(v[i], p, x.name);
          if (i == 0) static_cast<std::vector<SoundClip>*>(at)->clear();
          static_cast<std::vector<SoundClip>*>(at)->push_back(x);
        }
      }
      return ok;
    }
    case FieldType::Object:
    case FieldType::Component:
    case FieldType::ObjectList:
    case FieldType::ComponentList: {
      const bool list = f.type == FieldType::ObjectList || f.type == FieldType::ComponentList;
      std::vector<std::pair<std::string, std::string>> paths;  // path, pointer
      if (list) {
        if (!v.is_array()) {
          ctx.error(ptr, "expected an array of object paths, found " + jsonKind(v));
          return false;
        }
        // The slots must exist before anything is resolved, because the setters below write by
        // index.
        f.ref.resize(owner, v.size());
        for (std::size_t i = 0; i < v.size(); ++i) {
          if (v[i].is_null()) {
            // A null entry becomes an empty path, which is skipped when references are queued. It
            // still takes its place here, so the index i goes on matching the slot.
            paths.push_back({"", ptr + "/" + std::to_string(i)});
            continue;
          }
          std::string s;
          if (!ctx.readString(v[i], ptr + "/" + std::to_string(i), s)) return false;
          paths.push_back({s, ptr + "/" + std::to_string(i)});
        }
      } else {
        if (v.is_null()) {
          f.ref.set(owner, 0, nullptr);
          return true;
        }
        std::string s;
        if (!ctx.readString(v, ptr, s)) return false;
        paths.push_back({s, ptr});
      }
      // The owner may be a script whose handle must be checked at resolve time.
      Handle<Component> ownerHandle;
      // Goes through Script* because that is the type the void* was made from. A direct cast to
      // Component* could give a wrong address if the base does not lie at the start of Script.
      if (owner) ownerHandle = static_cast<Component*>(static_cast<Script*>(owner));
      for (std::size_t i = 0; i < paths.size(); ++i) {
        if (paths[i].first.empty()) continue;
        const bool isObject = f.isObjectRef();
        // The lambda keeps the address of the description, not a copy, so the class description
        // must outlive resolveRefs().
        const FieldDesc* field = &f;
        ctx.deferRef(paths[i].first, paths[i].second, nullptr,
                     [field, ownerHandle, owner, i, isObject, hasOwner = owner != nullptr](SceneObject* target) {
                       // hasOwner is kept apart from the handle because an empty handle alone
                       // would not tell a destroyed script from a call made without an owner.
                       // Returning true for a vanished script avoids a misleading error.
                       if (hasOwner && !ownerHandle) return true;  // script gone meanwhile
                       if (isObject) {
                         field->ref.set(owner, i, target);
                         return true;
                       }
                       // A component field names an object by path and gets the first component on
                       // it that the field accepts. If none fits, false makes resolveRefs() report
                       // the wrong kind.
                       for (auto& c : target->components())
                         if (field->ref.accepts(c.get())) {
                           field->ref.set(owner, i, c.get());
                           return true;
                         }
                       return false;
                     });
      }
      return true;
    }
  }
  return false;
}

// The counterpart of fieldFromJson(). Vectors and colours are written as number arrays, clips and
// art as their names, in forms the readers above accept.
json fieldToJson(const FieldDesc& f, void* owner) {
  void* at = f.address(owner);
  auto vec3 = [](Vec3 v) { return json::array({v.x, v.y, v.z}); };
  switch (f.type) {
    case FieldType::Bool: return *static_cast<bool*>(at);
    case FieldType::Int: return *static_cast<int*>(at);
    case FieldType::Float: return *static_cast<float*>(at);
    case FieldType::String: return *static_cast<std::string*>(at);
    case FieldType::Vec2: return json::array({static_cast<Vec2*>(at)->x, static_cast<Vec2*>(at)->y});
    case FieldType::Vec3: return vec3(*static_cast<Vec3*>(at));
    case FieldType::Color: {
      const Color& c = *static_cast<Color*>(at);
      return json::array({c.r, c.g, c.b, c.a});
    }
    case FieldType::Clip: return static_cast<SoundClip*>(at)->name;
    case FieldType::Art: return static_cast<Art*>(at)->path;
    case FieldType::FloatList: return *static_cast<std::vector<float>*>(at);
    case FieldType::IntList: return *static_cast<std::vector<int>*>(at);
    case FieldType::StringList: return *static_cast<std::vector<std::string>*>(at);
    case FieldType::Vec3List: {
      json a = json::array();
      for (Vec3 v : *static_cast<std::vector<Vec3>*>(at)) a.push_back(vec3(v));
      return a;
    }
    case FieldType::ClipList: {
      json a = json::array();
      for (auto& c : *static_cast<std::vector<SoundClip>*>(at)) a.push_back(c.name);
      return a;
    }
    case FieldType::Object:
    case FieldType::Component:
    case FieldType::ObjectList:
    case FieldType::ComponentList: {
      // References are written as object paths and empty ones as null. A component is given by the
      // path of its object, so the path alone does not say which of several matching components
      // was meant.
      auto pathOf = [&](void* p) -> json {
        if (!p) return nullptr;
        // isObjectRef() decides what the void* really is, so the field's get() must hand out a
        // SceneObject* or a Component* to match.
        if (f.isObjectRef()) return static_cast<SceneObject*>(p)->path();
        return static_cast<Component*>(p)->object().path();
      };
      if (f.type == FieldType::Object || f.type == FieldType::Component) return pathOf(f.ref.get(owner, 0));
      json a = json::array();
      const std::size_t n = f.ref.size(owner);
      for (std::size_t i = 0; i < n; ++i) a.push_back(pathOf(f.ref.get(owner, i)));
      return a;
    }
  }
  return nullptr;
}

}  // namespace fizz
