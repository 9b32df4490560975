// World values of a transform are derived through the parents; the local
// and world matrices are kept and made again only when something they
// depend on changed (checked up the chain of parents on every use, which
// is a few comparisons where the products were a few matrix multiplies).
#include "engine/transform.h"

#include <atomic>

#include "engine/object.h"

namespace fizz {
namespace {
std::atomic<std::uint64_t> lastStamp{0};
}  // namespace

const Mat4& Transform::cachedLocal() const {
  if (!localValid_) {
    local_ = Mat4::translation(localPosition_) * Mat4::rotationEuler(localEuler_) * Mat4::scale(localScale_);
    localValid_ = true;
    stamp_ = 0;
  }
  return local_;
}

const Mat4& Transform::cachedWorld() const {
  const SceneObject* p = owner_->parent();
  const Mat4* parentWorld = p ? &p->transform().cachedWorld() : nullptr;
  const std::uint64_t parentStamp = p ? p->transform().stamp_ : 0;
  if (stamp_ != 0 && localValid_ && p == madeUnder_ && parentStamp == parentStamp_) return world_;
  const Mat4& local = cachedLocal();
  world_ = (parentWorld ? *parentWorld : Mat4{}) * local;
  madeUnder_ = p;
  parentStamp_ = parentStamp;
  stamp_ = lastStamp.fetch_add(1, std::memory_order_relaxed) + 1;
  return world_;
}

Mat4 Transform::parentWorldMatrix() const {
  const SceneObject* p = owner_->parent();
  return p ? p->transform().worldMatrix() : Mat4{};
}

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
  setLocalPosition(p ? p->transform().worldMatrix().inverse().transformPoint(world) : world);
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
    setLocalEulerAngles(worldDeg);
    return;
  }
  // local = inverse(parent rotation) * world; a rotation's inverse is its transpose.
  Mat4 parentRot = p->transform().worldRotation();
  Mat4 inv;
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 3; ++r) inv.m[c][r] = parentRot.m[r][c];
  setLocalEulerAngles(eulerFromRotation(inv * Mat4::rotationEuler(worldDeg)));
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
