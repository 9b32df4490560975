// Colliders and bodies. A collider is a box or circle in its object's plane
// (offset, size or radius, scaled and rotated with the object) that the
// pointer presses and that reports touches. A Body makes an object (and its
// descendants' colliders) a physics body: with a gravity scale other than 0
// it falls and writes its pose back to its transform.
#pragma once

#include "engine/component.h"
#include "engine/math.h"

namespace fizz {

class Collider : public Component {
 public:
  static constexpr unsigned kKind = kKindCollider;
  Vec2 offset{};
  bool isTrigger = false;
  // World-space shape check for the pointer.
  virtual bool containsPoint(Vec2 world) const = 0;

 protected:
  explicit Collider(unsigned shapeKind) : Component(kKindCollider | shapeKind) {}
};

class BoxCollider : public Collider {
  FIZZ_COMPONENT(BoxCollider)
 public:
  static constexpr unsigned kKind = kKindBoxCollider;
  BoxCollider() : Collider(kKindBoxCollider) {}
  Vec2 size{1, 1};
  bool containsPoint(Vec2 world) const override;
};

class CircleCollider : public Collider {
  FIZZ_COMPONENT(CircleCollider)
 public:
  static constexpr unsigned kKind = kKindCircleCollider;
  CircleCollider() : Collider(kKindCircleCollider) {}
  float radius = 0.5f;
  bool containsPoint(Vec2 world) const override;
};

class Body : public Component {
  FIZZ_COMPONENT(Body)
 public:
  static constexpr unsigned kKind = kKindBody;
  Body() : Component(kKindBody) {}
  float gravityScale = 1;
  Vec2 velocity{};
};

// The Body on an object or its nearest ancestor, or nullptr.
Body* bodyOf(const SceneObject& object);

}  // namespace fizz
