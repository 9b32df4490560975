// Collider point tests for the pointer (the physics pass builds Box2D
// shapes of its own) and the body lookup through ancestors.
#include "engine/collider.h"

#include <cmath>

#include "engine/engine.h"
#include "engine/object.h"

namespace fizz {

namespace {
// The world point in the collider's own 2D frame (offset not yet removed).
Vec2 toLocal(const Collider& c, Vec2 world) {
  const Mat4 inv = c.object().transform().worldMatrix().inverse();
  const Vec3 p = inv.transformPoint({world.x, world.y, c.object().transform().position().z});
  return {p.x, p.y};
}
}  // namespace

bool BoxCollider::containsPoint(Vec2 world) const {
  const Vec2 p = toLocal(*this, world) - offset;
  return std::fabs(p.x) <= std::fabs(size.x) * 0.5f && std::fabs(p.y) <= std::fabs(size.y) * 0.5f;
}

bool CircleCollider::containsPoint(Vec2 world) const {
  // Circles scale by the larger axis, so test in world units.
  const Transform& t = object().transform();
  const Vec3 s = t.lossyScale();
  const float r = radius * std::fmax(std::fabs(s.x), std::fabs(s.y));
  const Vec3 c = t.worldMatrix().transformPoint({offset.x, offset.y, 0});
  const float dx = world.x - c.x, dy = world.y - c.y;
  return dx * dx + dy * dy <= r * r;
}

Body* bodyOf(const SceneObject& object) {
  for (const SceneObject* o = &object; o; o = o->parent())
    if (Body* b = o->get<Body>()) return b;
  return nullptr;
}

}  // namespace fizz
