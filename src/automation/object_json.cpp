// Object descriptions and screen points for the driver and the bot. Reads
// only; nothing here changes the world.
#include "automation/object_json.h"

#include "engine/animation.h"
#include "engine/camera.h"
#include "engine/collider.h"
#include "engine/component_types.h"
#include "engine/script.h"
#include "engine/sprite.h"
#include "engine/ui.h"

namespace fizz {

using nlohmann::json;

namespace {
// The walk starts at the object itself, so an object that carries the Canvas counts as under it.
bool underCanvas(const SceneObject& o) {
  for (const SceneObject* p = &o; p; p = p->parent())
    if (p->get<Canvas>()) return true;
  return false;
}

// Scales canvas units to the viewport and then adds its origin. With a viewport at x = 100 that is
// 800 wide, the middle of the canvas lands at 100 + 0.5 * 800 = 500.
Vec2 canvasToScreen(const Engine& engine, Vec2 canvas) {
  const Viewport vp = engine.viewport();
  return {vp.x + canvas.x / kCanvasWidth * vp.width, vp.y + canvas.y / kCanvasHeight * vp.height};
}

// Needs both a UiRect and a Canvas at or above the object. Otherwise the result is empty, which
// tells describe() and tapPoint() to go through the camera instead.
std::optional<Vec2> uiCentre(const Engine& engine, const SceneObject& o) {
  const UiRect* rect = o.get<UiRect>();
  if (!rect || !underCanvas(o)) return std::nullopt;
  const Rect r = rect->canvasRect();
  return canvasToScreen(engine, {r.x + r.w * 0.5f, r.y + r.h * 0.5f});
}

// `nested` changes only the "children" entry: true recurses into full descriptions, false lists
// names. Everything else is the same for find and tree replies.
json describe(const Engine& engine, const SceneObject& o, bool nested) {
  json j;
  j["name"] = o.name();
  j["path"] = o.path();
  j["active"] = o.activeSelf();
  j["live"] = o.activeInHierarchy();
  const Transform& t = o.transform();
  j["world"] = toJson(t.position());
  j["local"] = toJson(t.localPosition());
  j["euler"] = toJson(t.eulerAngles());
  j["localEuler"] = toJson(t.localEulerAngles());
  j["scale"] = toJson(t.localScale());
  // "screen" is null only for an object outside the UI while there is no main camera. It follows
  // the transform's position, so it can differ from tapPoint(), which prefers the collider's
  // centre.
  if (auto ui = uiCentre(engine, o))
    j["screen"] = toJson(*ui);
  else if (auto s = worldToScreen(engine, {t.position().x, t.position().y}))
    j["screen"] = toJson(*s);
  else
    j["screen"] = nullptr;

  json components = json::array(), scripts = json::array();
  for (auto& c : o.components()) {
    if (dynamic_cast<const Script*>(c.get()))
      scripts.push_back(c->typeName());
    else
      components.push_back(c->typeName());
  }
  j["components"] = std::move(components);
  j["scripts"] = std::move(scripts);

  // One entry per described component type (null when the object has none):
  // its enabled flag and shown fields, for the first component of the type.
  for (const ComponentType& type : componentTypes())
    if (!type.findKey.empty()) j[type.findKey] = nullptr;
  // With every key preset to null above, a value that is no longer null means an earlier component
  // of that type has filled it, and later ones are skipped.
  for (auto& c : o.components()) {
    const ComponentType* type = componentTypeOf(*c);
    if (!type || type->findKey.empty() || !j[type->findKey].is_null()) continue;
    // A flat type puts its first field's value directly under the key, without the enabled/type
    // object, so it must have at least one field.
    if (type->flat) {
      j[type->findKey] = type->fields.front().write(*c);
      continue;
    }
    json entry = {{"enabled", c->enabled()}, {"type", c->typeName()}};
    for (const ComponentField& f : type->fields)
      if (f.shown) entry[f.key] = f.write(*c);
    j[type->findKey] = std::move(entry);
  }

  json children = json::array();
  for (std::size_t i = 0; i < o.childCount(); ++i) {
    const SceneObject& ch = *o.child(i);
    if (nested)
      children.push_back(describe(engine, ch, true));
    else
      children.push_back(ch.name());
  }
  j["children"] = std::move(children);
  return j;
}
}  // namespace

json describeObject(const Engine& engine, const SceneObject& object) { return describe(engine, object, false); }

json describeTree(const Engine& engine) {
  json roots = json::array();
  for (auto& r : engine.roots()) roots.push_back(describe(engine, *r, true));
  return roots;
}

std::optional<Vec2> worldToScreen(const Engine& engine, Vec2 world) {
  const Camera* cam = engine.mainCamera();
  if (!cam) return std::nullopt;
  const Vec3 s = cam->worldToScreen({world.x, world.y, 0});
  return Vec2{s.x, s.y};
}

std::optional<Vec2> screenToWorld(const Engine& engine, Vec2 screen) {
  const Camera* cam = engine.mainCamera();
  if (!cam) return std::nullopt;
  const Vec3 w = cam->screenToWorld({screen.x, screen.y, 10});
  return Vec2{w.x, w.y};
}

// Fills the view in stages: without a pointer only `hint` is set, and once there is one `world` is
// valid even when `shown` stays false.
HintView currentHint() {
  HintView v;
  v.hint = Indicator::last;
  const SceneObject* p = Indicator::indicator.get();
  if (!p) return v;
  v.hasPointer = true;
  const Vec3 w = p->transform().position();
  v.world = {w.x, w.y};
  if (!v.hint.pointed || !p->activeInHierarchy() || p->pendingDestroy()) return v;
  // Finds the point nearest the fingertip on the segment from start to bob. With start (0,0), bob
  // (2,0) and fingertip (1,0.01), l2 is 4, t is 0.5 and the offset is (0,0.01); its square 0.0001
  // is below 0.0004, so the hint is shown. When start equals bob, l2 is 0 and t stays 0, which
  // avoids a division by zero and measures from the start.
  const Vec2 a = v.hint.start, ab = v.hint.bob - v.hint.start;
  const float l2 = ab.x * ab.x + ab.y * ab.y;
  float t = l2 > 0 ? ((v.world.x - a.x) * ab.x + (v.world.y - a.y) * ab.y) / l2 : 0;
  t = t < 0 ? 0 : (t > 1 ? 1 : t);
  const Vec2 off = v.world - (a + ab * t);
  v.shown = off.x * off.x + off.y * off.y < 0.02f * 0.02f;
  return v;
}

bool isUiObject(const SceneObject& object) { return object.get<UiRect>() && underCanvas(object); }

std::optional<Vec2> tapPoint(const Engine& engine, const SceneObject& object) {
  if (auto ui = uiCentre(engine, object)) return ui;
  Vec3 centre = object.transform().position();
  // The collider's offset is in the object's local space, so the world matrix has to carry it
  // through position, rotation and scale.
  if (const Collider* c = object.get<Collider>())
    centre = object.transform().worldMatrix().transformPoint({c->offset.x, c->offset.y, 0});
  return worldToScreen(engine, {centre.x, centre.y});
}

}  // namespace fizz
