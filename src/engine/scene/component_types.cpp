// The table of built-in component types. Plain fields read and write their
// member directly; choices map names to enum values; the few fields with a
// setter or a reference go through accessors or the type's own keys.
#include "engine/component_types.h"

#include <utility>

#include <nlohmann/json.hpp>

#include "engine/animation.h"
#include "engine/camera.h"
#include "engine/collider.h"
#include "engine/log.h"
#include "engine/backend/scene_file.h"
#include "scene/scene_file_parts.h"
#include "engine/sound.h"
#include "engine/sprite.h"
#include "engine/ui.h"

namespace fizz {

using nlohmann::json;

namespace {

// One overload for each member type a plain field can have; the member's type picks it. A field of
// a new type needs an overload here and a matching readInto below. Vectors and colours become
// arrays, [x, y] and [r, g, b, a].
json toJson(bool v) { return v; }
json toJson(int v) { return v; }
json toJson(float v) { return v; }
json toJson(const std::string& v) { return v; }
json toJson(Vec2 v) { return json::array({v.x, v.y}); }
json toJson(Color c) { return json::array({c.r, c.g, c.b, c.a}); }

// The reading half of the same set: each passes on to the context's reader for that type and
// returns its success, which the loader combines over all fields.
bool readInto(LoadContext& ctx, const json& j, const std::string& p, bool& out) { return ctx.readBool(j, p, out); }
bool readInto(LoadContext& ctx, const json& j, const std::string& p, int& out) { return ctx.readInt(j, p, out); }
bool readInto(LoadContext& ctx, const json& j, const std::string& p, float& out) { return ctx.readFloat(j, p, out); }
bool readInto(LoadContext& ctx, const json& j, const std::string& p, std::string& out) {
  return ctx.readString(j, p, out);
}
bool readInto(LoadContext& ctx, const json& j, const std::string& p, Vec2& out) { return ctx.readVec2(j, p, out); }
bool readInto(LoadContext& ctx, const json& j, const std::string& p, Color& out) { return ctx.readColor(j, p, out); }

// A field stored in a member of the component (or a member of a member:
// an Art's path, a clip's name), given by a function to its storage.
template <class C, class Get>
ComponentField plain(std::string key, Get storage) {
  ComponentField f;
  f.key = std::move(key);
  // The cast is unchecked, so the component must really be a C. The loader keeps to this by
  // handing a type's fields only the component that the same type's add made.
  f.read = [storage](Component& c, const json& j, const std::string& p, LoadContext& ctx) {
    return readInto(ctx, j, p, storage(static_cast<C&>(c)));
  };
  // storage takes a mutable reference because reading needs one, so the const is cast away here;
  // toJson only reads through it. Using one function for both directions keeps the read and the
  // write on the same member.
  f.write = [storage](const Component& c) { return toJson(storage(const_cast<C&>(static_cast<const C&>(c)))); };
  return f;
}
// The shorthand for a direct member. M is separate from C because a pointer to an inherited member
// has the type of the class that declares it, which may be a base of C.
template <class C, class T, class M>
ComponentField plain(std::string key, T M::*member) {
  return plain<C>(std::move(key), [member](C& c) -> T& { return c.*member; });
}

// A field of named values ("sized", "vertical"); "" leaves it as it is.
template <class C, class E>
ComponentField choice(std::string key, E C::*member, std::vector<std::pair<std::string, E>> names) {
  ComponentField f;
  // Copied, not moved: the read function below captures key too, for its error message.
  f.key = key;
  f.read = [member, names, key](Component& c, const json& j, const std::string& p, LoadContext& ctx) {
    std::string name;
    if (!ctx.readString(j, p, name)) return false;
    // An empty name counts as success and leaves the member at the value it had.
    if (name.empty()) return true;
    std::string expected;
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (names[i].first == name) {
        static_cast<C&>(c).*member = names[i].second;
        return true;
      }
      // Builds the list of names while searching, so it is complete exactly when nothing matched.
      // Three names come out as "horizontal", "vertical" or "none", and two as "simple" or
      // "sized".
      expected += (i == 0 ? "\"" : i + 1 == names.size() ? " or \"" : ", \"") + names[i].first + "\"";
    }
    ctx.error(p, key + " is " + expected + ", not \"" + name + "\"");
    return false;
  };
  f.write = [member, names](const Component& c) -> json {
    for (auto& [name, value] : names)
      if (static_cast<const C&>(c).*member == value) return name;
    // A value with no name in the table is written as null.
    return nullptr;
  };
  return f;
}

// A value the component shows but no scene file sets.
template <class C, class Get>
ComponentField stateOnly(std::string key, Get get) {
  ComponentField f;
  f.key = std::move(key);
  // The loader looks at this flag both when it checks for unknown keys and when it reads fields. A
  // scene file that sets the key gets an unknown key error, and the missing read function is never
  // called.
  f.fromFile = false;
  f.write = [get](const Component& c) -> json { return get(static_cast<const C&>(c)); };
  return f;
}

// Fills in what the types have in common; finish and ownKeys stay empty unless the caller sets
// them on the result. C must be a class that SceneObject::add can create without arguments.
template <class C>
ComponentType type(std::string name, std::string findKey, std::vector<ComponentField> fields) {
  ComponentType t;
  t.name = std::move(name);
  t.findKey = std::move(findKey);
  // dynamic_cast also accepts classes derived from C, so where two types match one component,
  // their order in the table decides.
  t.is = [](const Component& c) { return dynamic_cast<const C*>(&c) != nullptr; };
  t.add = [](SceneObject& o) -> Component* { return o.add<C>(); };
  t.fields = std::move(fields);
  return t;
}

// Doesn't compare anything itself: the caller passes the outcome as ok, and a false one is
// reported at p. Returning ok lets a finish function end with this call.
bool positive(LoadContext& ctx, const std::string& p, bool ok, const char* reason) {
  if (!ok) ctx.error(p, reason);
  return ok;
}

ComponentType spriteType() {
  auto sprite = type<Sprite>("Sprite", "sprite",
                             {plain<Sprite>("art", [](Sprite& s) -> std::string& { return s.art.path; }),
                              plain<Sprite>("color", &Sprite::color),
                              choice<Sprite>("mode", &Sprite::drawMode,
                                             {{"simple", DrawMode::Simple}, {"sized", DrawMode::Sized}}),
                              plain<Sprite>("size", &Sprite::size), plain<Sprite>("pivot", &Sprite::pivot),
                              plain<Sprite>("layer", &Sprite::sortingLayer),
                              plain<Sprite>("order", &Sprite::sortingOrder), plain<Sprite>("flipX", &Sprite::flipX)});
  // Without a size, a sprite takes its art's natural size.
  sprite.finish = [](Component& c, SceneObject&, const json& j, const std::string&, LoadContext& ctx) {
    auto& s = static_cast<Sprite&>(c);
    // Runs after every field is read, so the art path is set wherever "art" stands in the file.
    // The test is on the key and not on s.size, as a default size can't be told from a written
    // one. A picture of 200 by 100 pixels gives a size of 2 by 1.
    if (!j.contains("size") && s.art) s.size = artNaturalSize(ctx.engine(), s.art.path);
    return true;
  };
  return sprite;
}

ComponentType boxColliderType() {
  auto box = type<BoxCollider>("BoxCollider", "collider",
                               {plain<BoxCollider>("size", &BoxCollider::size),
                                plain<BoxCollider>("offset", &BoxCollider::offset),
                                plain<BoxCollider>("trigger", &BoxCollider::isTrigger)});
  // Checks the member and not the JSON, so it covers the default size as well as one from the
  // file. Both sides must be above zero; on failure the component stays on the object and the
  // loader returns false.
  box.finish = [](Component& c, SceneObject&, const json&, const std::string& p, LoadContext& ctx) {
    const Vec2 s = static_cast<BoxCollider&>(c).size;
    return positive(ctx, p + "/size", s.x > 0 && s.y > 0, "a box collider needs a positive width and height");
  };
  return box;
}

ComponentType circleColliderType() {
  auto circle = type<CircleCollider>("CircleCollider", "collider",
                                     {plain<CircleCollider>("radius", &CircleCollider::radius),
                                      plain<CircleCollider>("offset", &CircleCollider::offset),
                                      plain<CircleCollider>("trigger", &CircleCollider::isTrigger)});
  circle.finish = [](Component& c, SceneObject&, const json&, const std::string& p, LoadContext& ctx) {
    // Checked after reading, like the box's size, so a radius the file leaves out is tested at its
    // default.
    return positive(ctx, p + "/radius", static_cast<CircleCollider&>(c).radius > 0,
                    "a circle collider needs a positive radius");
  };
  return circle;
}

ComponentType bodyType() {
  return type<Body>("Body", "", {plain<Body>("gravityScale", &Body::gravityScale)});
}

ComponentType cameraType() {
  auto camera = type<Camera>("Camera", "", {plain<Camera>("size", &Camera::orthographicSize),
                                            plain<Camera>("aspect", &Camera::aspect),
                                            plain<Camera>("background", &Camera::background)});
  camera.finish = [](Component& c, SceneObject&, const json&, const std::string& p, LoadContext& ctx) {
    const auto& cam = static_cast<Camera&>(c);
    // The error is placed on the component as a whole, since either of the two values may be the
    // cause.
    return positive(ctx, p, cam.orthographicSize > 0 && cam.aspect > 0, "a camera needs a positive size and aspect");
  };
  return camera;
}

ComponentType soundType() {
  auto sound = type<SoundSource>(
      "SoundSource", "",
      {plain<SoundSource>("clip", [](SoundSource& s) -> std::string& { return s.clip.name; }),
       plain<SoundSource>("loop", &SoundSource::loop), plain<SoundSource>("volume", &SoundSource::volume),
       plain<SoundSource>("playOnAwake", &SoundSource::playOnAwake)});
  sound.finish = [](Component& c, SceneObject&, const json&, const std::string& p, LoadContext& ctx) {
    const auto& s = static_cast<SoundSource&>(c);
    // An unknown clip is only a warning and loading goes on. With no clips registered at all there
    // is nothing to compare against, so nothing is said. The warning's key holds the clip's name
    // alone, without the file or the path.
    if (s.clip && !ClipRegistry::find(s.clip.name) && !ClipRegistry::names().empty())
      Log::warnOnce("clip:" + s.clip.name, ctx.file() + ": " + p + ": unknown sound clip \"" + s.clip.name + "\"");
    return true;
  };
  return sound;
}

ComponentType canvasType() {
  return type<Canvas>("Canvas", "", {plain<Canvas>("order", &Canvas::sortingOrder)});
}

ComponentType uiRectType() {
  return type<UiRect>("UiRect", "",
                      {plain<UiRect>("anchor", &UiRect::anchor), plain<UiRect>("position", &UiRect::position),
                       plain<UiRect>("size", &UiRect::size), plain<UiRect>("pivot", &UiRect::pivot)});
}

ComponentType imageType() {
  // Written by hand because the fill amount is reached through a setter and a getter, so plain has
  // no member to point at.
  ComponentField fill;
  fill.key = "fill";
  fill.read = [](Component& c, const json& j, const std::string& p, LoadContext& ctx) {
    // The setter below is called even when the read fails, so f needs a defined value from the
    // start.
    float f = 1;
    const bool ok = ctx.readFloat(j, p, f);
    static_cast<UiImage&>(c).setFillAmount(f);
    return ok;
  };
  fill.write = [](const Component& c) -> json { return static_cast<const UiImage&>(c).fillAmount(); };
  auto image = type<UiImage>(
      "UiImage", "fill",
      {fill, plain<UiImage>("art", [](UiImage& im) -> std::string& { return im.art.path; }),
       plain<UiImage>("color", &UiImage::color), plain<UiImage>("catchTouches", &UiImage::catchesTouches),
       choice<UiImage>("fillDirection", &UiImage::fillDirection,
                       {{"horizontal", FillDirection::Horizontal},
                        {"vertical", FillDirection::Vertical},
                        {"none", FillDirection::None}})});
  image.flat = true;
  return image;
}

ComponentType textType() {
  auto text = type<UiText>("UiText", "text",
                           {plain<UiText>("text", &UiText::text), plain<UiText>("fontSize", &UiText::fontSize),
                            plain<UiText>("color", &UiText::color),
                            choice<UiText>("align", &UiText::align,
                                           {{"left", TextAlign::Left},
                                            {"center", TextAlign::Center},
                                            {"right", TextAlign::Right}}),
                            plain<UiText>("bold", &UiText::bold)});
  text.flat = true;
  return text;
}

// A button's target is an object path resolved once the file is built
// (the button's own object without one); its argument an integer or a text.
ComponentType buttonType() {
  auto button = type<UiButton>("UiButton", "",
                               {plain<UiButton>("script", &UiButton::script),
                                plain<UiButton>("method", &UiButton::method)});
  // Names the keys that finish reads itself. Without them here the loader would report both as
  // unknown. As they are not fields, they have no write function either.
  button.ownKeys = {"target", "arg"};
  button.finish = [](Component& c, SceneObject& o, const json& j, const std::string& p, LoadContext& ctx) {
    auto& b = static_cast<UiButton&>(c);
    bool ok = true;
    if (j.contains("arg")) {
      // Only a JSON integer or a string is taken: 3 and "3" are kept as different kinds of
      // argument, while 3.5, true and null are errors. Without the key, arg keeps its default.
      if (j["arg"].is_number_integer()) b.arg = j["arg"].get<int>();
      else if (j["arg"].is_string()) b.arg = j["arg"].get<std::string>();
      else {
        ctx.error(p + "/arg", "a button argument is an integer or a text, found " + jsonKind(j["arg"]));
        ok = false;
      }
    }
    std::string target;
    if (j.contains("target") && ctx.readString(j["target"], p + "/target", target)) {
      // The callback runs after this function has returned, when the button may no longer exist.
      // It therefore holds a handle by value and not the reference b, and does nothing if the
      // handle comes back empty.
      Handle<UiButton> h(&b);
      ctx.deferRef(target, p + "/target", &o, [h](SceneObject* t) {
        if (UiButton* bb = h.get()) bb->target = t;
        return true;
      });
    } else {
      b.target = &o;
    }
    return ok;
  };
  return button;
}

// The animation player reads its clip itself (animation.cpp); its time
// and clip name are state.
ComponentType animationType() {
  // Filled in by hand because type() would also set add. With add empty, registerBuiltins skips
  // this type, which leaves the name free for a loader registered elsewhere. It is still in the
  // table, so componentTypeOf finds it.
  ComponentType anim;
  anim.name = "AnimationPlayer";
  anim.findKey = "animation";
  anim.is = [](const Component& c) { return dynamic_cast<const AnimationPlayer*>(&c) != nullptr; };
  anim.fields = {stateOnly<AnimationPlayer>("time", [](const AnimationPlayer& a) { return a.time(); }),
                 stateOnly<AnimationPlayer>("clip", [](const AnimationPlayer& a) {
                   // A player without a clip shows an empty name, so the pointer is never followed
                   // when null.
                   return a.clip ? a.clip->name : std::string();
                 })};
  return anim;
}

// Every built-in type, in the order the scene keys, the driver's find and
// the state hash list them.
std::vector<ComponentType> describeAll() {
  std::vector<ComponentType> all;
  // A new type needs its function in this list to be loaded or found at all.
  for (ComponentType (*make)() : {spriteType, boxColliderType, circleColliderType, bodyType, cameraType, soundType,
                                  canvasType, uiRectType, imageType, textType, buttonType, animationType})
    all.push_back(make());
  return all;
}

}  // namespace

const std::vector<ComponentType>& componentTypes() {
  // Built on the first call, which can come before main: the loader registry walks this table
  // while its own file's globals are being set up, and a plain global here might not exist yet by
  // then. The vector never changes afterwards, which matters because the registered loaders keep
  // references to its elements.
  static const std::vector<ComponentType> all = describeAll();
  return all;
}

// Asks each type in table order and returns the first that accepts the component, or null for a
// component of no built-in type. The pointer leads into the table, so the caller must not free it.
const ComponentType* componentTypeOf(const Component& c) {
  for (const ComponentType& t : componentTypes())
    if (t.is(c)) return &t;
  return nullptr;
}

}  // namespace fizz
