// World values of a transform are derived on demand through the parents;
// scenes are shallow, so nothing is cached and nothing goes stale.
#include "engine/transform.h"

#include "engine/object.h"

namespace fizz {

Mat4 Transform::localMatrix() const {
  return Mat4::translation(localPosition_) * Mat4::rotationEuler(localEuler_) * Mat4::scale(localScale_);
}

Mat4 Transform::parentWorldMatrix() const {
  const SceneObject* p = owner_->parent();
  return p ? p->transform().worldMatrix() : Mat4{};
}

Mat4 Transform::worldMatrix() const { return parentWorldMatrix() * localMatrix(); }

Mat4 Transform::worldRotation() const {
  Mat4 r = Mat4::rotationEuler(localEuler_);
  for (const SceneObject* p = owner_->parent(); p; p = p->parent())
    r = Mat4::rotationEuler(p->transform().localEuler_) * r;
  return r;
}

Vec3 Transform::position() const {
  const SceneObject* p = owner_->parent();
  return p ? p->transform().worldMatrix().transformPoint(localPosition_) : localPosition_;
}

void Transform::setPosition(Vec3 world) {
  const SceneObject* p = owner_->parent();
  localPosition_ = p ? p->transform().worldMatrix().inverse().transformPoint(world) : world;
}

Vec3 Transform::localEulerAngles() const {
  return {normalizeDegrees(localEuler_.x), normalizeDegrees(localEuler_.y), normalizeDegrees(localEuler_.z)};
}

Vec3 Transform::eulerAngles() const {
  if (!owner_->parent()) return localEulerAngles();
  return eulerFromRotation(worldRotation());
}

void Transform::setEulerAngles(Vec3 worldDeg) {
  const SceneObject* p = owner_->parent();
  if (!p) {
    localEuler_ = worldDeg;
    return;
  }
  // local = inverse(parent rotation) * world; a rotation's inverse is its transpose.
  Mat4 parentRot = p->transform().worldRotation();
  Mat4 inv;
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 3; ++r) inv.m[c][r] = parentRot.m[r][c];
  localEuler_ = eulerFromRotation(inv * Mat4::rotationEuler(worldDeg));
}

Vec3 Transform::lossyScale() const {
  Vec3 s = localScale_;
  for (const SceneObject* p = owner_->parent(); p; p = p->parent()) {
    Vec3 ps = p->transform().localScale_;
    s = {s.x * ps.x, s.y * ps.y, s.z * ps.z};
  }
  return s;
}

Vec3 Transform::right() const {
  Vec3 v = worldRotation().transformVector({1, 0, 0});
  const float len = v.length();
  return len > 0 ? v * (1.0f / len) : Vec3{1, 0, 0};
}

Vec3 Transform::up() const {
  Vec3 v = worldRotation().transformVector({0, 1, 0});
  const float len = v.length();
  return len > 0 ? v * (1.0f / len) : Vec3{0, 1, 0};
}

}  // namespace fizz
