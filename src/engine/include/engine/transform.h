// Transform: an object's local position, Euler rotation (degrees, applied z,
// then x, then y) and scale, and the world values derived through its
// parents. Euler angles read back in [0, 360); the raw stored angles (which
// a rotate-by tween may take past 360) are available separately.
#pragma once

#include <cstdint>

#include "engine/math.h"

namespace fizz {

class SceneObject;

class Transform {
 public:
  explicit Transform(SceneObject& owner) : owner_(&owner) {}

  Vec3 localPosition() const { return localPosition_; }
  void setLocalPosition(Vec3 p) {
    localPosition_ = p;
    localValid_ = false;
  }
  Vec3 position() const;
  void setPosition(Vec3 world);

  Vec3 localEulerAngles() const;
  Vec3 rawLocalEulerAngles() const { return localEuler_; }
  void setLocalEulerAngles(Vec3 deg) {
    localEuler_ = deg;
    localValid_ = false;
  }
  Vec3 eulerAngles() const;
  void setEulerAngles(Vec3 worldDeg);

  Vec3 localScale() const { return localScale_; }
  void setLocalScale(Vec3 s) {
    localScale_ = s;
    localValid_ = false;
  }
  // World scale as the lengths of the world matrix's axes (signs of the local chain).
  Vec3 lossyScale() const;

  // World direction of local +x, unit length.
  Vec3 right() const;
  Vec3 up() const;

  Mat4 localMatrix() const { return cachedLocal(); }
  Mat4 worldMatrix() const { return cachedWorld(); }
  Mat4 parentWorldMatrix() const;
  // World rotation only (no scale), as a matrix.
  Mat4 worldRotation() const;

  SceneObject& object() const { return *owner_; }

 private:
  friend class SceneObject;
  const Mat4& cachedLocal() const;
  const Mat4& cachedWorld() const;

  SceneObject* owner_;
  Vec3 localPosition_{};
  Vec3 localEuler_{};
  Vec3 localScale_{1, 1, 1};
  // The matrices, kept until a local value changes (the setters) or the
  // world matrix they were made from does: world_ was made from the parent
  // `madeUnder_` when its world matrix had the stamp `parentStamp_`. Every
  // world matrix made gets a stamp never given before, so a changed parent,
  // a moved ancestor or a new object in a freed one's place all show.
  mutable Mat4 local_, world_;
  mutable bool localValid_ = false;
  mutable std::uint64_t stamp_ = 0;  // of world_; 0: not made
  mutable std::uint64_t parentStamp_ = 0;
  mutable const SceneObject* madeUnder_ = nullptr;
};

}  // namespace fizz
