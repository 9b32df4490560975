// The built-in component types' scene-file loaders, and the registry of
// loaders by type name (animation and particles add theirs).
#include <cmath>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/camera.h"
#include "platform/collider.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/scene_file.h"
#include "platform/scene_file_parts.h"
#include "platform/sound.h"
#include "platform/sprite.h"
#include "platform/ui.h"

namespace fizz {

using nlohmann::json;

namespace {

// Turns the JSON of a scene file's components into engine components, through a map from type name
// to loader. A loader adds its component to the object first, reports unknown keys, then reads the
// keys present, so an absent key leaves the component's default. It reads on after a failure and
// returns false at the end, which lets one load report several mistakes. The map lives inside this
// function because registration runs during static initialisation, when a global map in another
// order might not exist yet.
std::map<std::string, ComponentLoader>& loaders() {
  static std::map<std::string, ComponentLoader> m;
  return m;
}

// Natural size of an SVG picture in world units (100 px = 1 unit), from its
// width/height attributes or its viewBox; 1 x 1 when it cannot be read.
Vec2 artNaturalSize(Engine& engine, const std::string& art) {
  // Kept for the whole process and keyed by art path. Failures are stored too, as 1 x 1, so a
  // missing picture is looked up once and a file changed on disk is not measured again.
  static std::map<std::string, Vec2> cache;
  if (auto it = cache.find(art); it != cache.end()) return it->second;
  Vec2 size{1, 1};
  const std::string file = engine.resolveData("assets/" + art);
  std::string text, why;
  if (file.empty()) {
    Log::warnOnce("art:" + art, "art \"assets/" + art + "\" not found; a placeholder is drawn");
  } else if (readText(file, text, why)) {
    // Only the opening svg tag is searched, so the width of a shape further down cannot be taken
    // for the picture's.
    const std::size_t svg = text.find("<svg");
    const std::size_t end = svg == std::string::npos ? std::string::npos : text.find('>', svg);
    if (end != std::string::npos) {
      const std::string head = text.substr(svg, end - svg);
      auto attr = [&](const char* name) -> float {
        // The leading space keeps "width" from matching inside "stroke-width". strtof stops at the
        // first character that is no number, so "120px" gives 120, and a missing attribute gives
        // 0.
        const std::string key = std::string(" ") + name + "=\"";
        const std::size_t at = head.find(key);
        if (at == std::string::npos) return 0;
        return std::strtof(head.c_str() + at + key.size(), nullptr);
      };
      float w = attr("width"), h = attr("height");
      // One unusable attribute sends both to the viewBox, so width and height come from the same
      // source. With viewBox="0 0 200 150" the stream starts after the 9 characters of the key, w
      // and h become 200 and 150, and the size is 2 x 1.5 units.
      if (!(w > 0 && h > 0)) {
        const std::size_t vb = head.find("viewBox=\"");
        if (vb != std::string::npos) {
          std::istringstream nums(head.substr(vb + 9));
          float x = 0, y = 0;
          nums >> x >> y >> w >> h;
        }
      }
      // isfinite is needed besides the sign test, since infinity is greater than 0 as well.
      if (w > 0 && h > 0 && std::isfinite(w) && std::isfinite(h)) size = {w / 100, h / 100};
    }
  }
  cache[art] = size;
  return size;
}

// --- Built-in component loaders -------------------------------------------------

bool rejectUnknown(const json& j, const std::string& ptr, LoadContext& ctx, std::initializer_list<const char*> keys) {
  // Goes through all keys instead of stopping at the first bad one, and names each in its own
  // error. "type" and "enabled" are accepted for every component, so the loaders need not list
  // them.
  bool ok = true;
  for (auto& [k, v] : j.items()) {
    bool known = k == "type" || k == "enabled";
    for (const char* kk : keys) known |= k == kk;
    if (!known) {
      ctx.error(ptr + "/" + k, "unknown key \"" + k + "\"");
      ok = false;
    }
  }
  return ok;
}

void registerBuiltins() {
  registerComponentLoader("Sprite", [](SceneObject& o, const json& j, const std::string& p, LoadContext& ctx) {
    auto* s = o.add<Sprite>();
    bool ok = rejectUnknown(j, p, ctx, {"art", "color", "size", "mode", "pivot", "layer", "order", "flipX"});
    // With &= the right side runs even when ok is already false, so a bad value here does not hide
    // errors in later keys; && would skip them.
    if (j.contains("art")) ok &= ctx.readString(j["art"], p + "/art", s->art.path);
    if (j.contains("color")) ok &= ctx.readColor(j["color"], p + "/color", s->color);
    if (j.contains("pivot")) ok &= ctx.readVec2(j["pivot"], p + "/pivot", s->pivot);
    if (j.contains("layer")) ok &= ctx.readString(j["layer"], p + "/layer", s->sortingLayer);
    if (j.contains("order")) ok &= ctx.readInt(j["order"], p + "/order", s->sortingOrder);
    if (j.contains("flipX")) ok &= ctx.readBool(j["flipX"], p + "/flipX", s->flipX);
    // Only "sized" changes the draw mode. "simple" and an empty text keep the component's default,
    // and other words are errors.
    if (j.contains("mode")) {
      std::string m;
      ok &= ctx.readString(j["mode"], p + "/mode", m);
      if (m == "sized") s->drawMode = DrawMode::Sized;
      else if (m != "simple" && !m.empty()) {
        ctx.error(p + "/mode", "mode must be \"simple\" or \"sized\", not \"" + m + "\"");
        ok = false;
      }
    }
    // A written size wins over the art's own. The fallback needs art.path, so it must stay after
    // the "art" key is read; a 300 x 150 px picture then becomes 3 x 1.5 units.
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
    // Tested on the component rather than on the JSON, so it covers a default size too. The
    // negated form also rejects NaN, which would pass a test for size <= 0.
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
    // The error points at the component itself, because either value may be the bad one.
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
    // An unknown clip is only a warning and leaves ok alone. With no clips registered at all the
    // check is skipped, since every sound in the scene would otherwise be reported; the warning
    // comes once per clip name, not once per scene.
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
    if (j.contains("fill")) {
      float f = 1;
      ok &= ctx.readFloat(j["fill"], p + "/fill", f);
      im->setFillAmount(f);
    }
    if (j.contains("fillDirection")) {
      std::string d;
      ok &= ctx.readString(j["fillDirection"], p + "/fillDirection", d);
      // "none" is accepted and leaves the direction the component was created with.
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
      // Unlike a sprite's mode, an empty text is an error here, because no branch takes it.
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
      // The JSON type decides what is stored: 3 becomes an int and "3" a string, while 3.0 is a
      // floating-point number to the parser and is refused.
      if (j["arg"].is_number_integer()) b->arg = j["arg"].get<int>();
      else if (j["arg"].is_string()) b->arg = j["arg"].get<std::string>();
      else {
        ctx.error(p + "/arg", "a button argument is an integer or a text, found " + jsonKind(j["arg"]));
        ok = false;
      }
    }
    std::string target;
    // The target may be an object further down the file that has not been built yet, so its path
    // is handed to the context to be resolved later.
    if (j.contains("target") && ctx.readString(j["target"], p + "/target", target)) {
      Handle<UiButton> h(b);
      ctx.deferRef(target, p + "/target", &o, [h](SceneObject* t) {
        // The lambda holds a handle, not the plain pointer, so a button that is gone by the time
        // the reference is resolved is skipped.
        if (UiButton* bb = h.get()) bb->target = t;
        return true;
      });
    } else {
      // Without a target the button calls a script on its own object.
      b->target = &o;
    }
    return ok;
  });
}

// The comma runs registerBuiltins for its effect and leaves true as the value, so the built-in
// types are in the map once this file's static initialisation is done.
const bool gBuiltinsRegistered = (registerBuiltins(), true);

}  // namespace

// Registering a type name again replaces the earlier loader.
void registerComponentLoader(const std::string& type, ComponentLoader loader) { loaders()[type] = std::move(loader); }

// Returns nullptr for an unregistered type. The pointer leads into a std::map node, so it stays
// valid while other types are added.
const ComponentLoader* findComponentLoader(const std::string& type) {
  (void)gBuiltinsRegistered;
  auto it = loaders().find(type);
  return it == loaders().end() ? nullptr : &it->second;
}

}  // namespace fizz
