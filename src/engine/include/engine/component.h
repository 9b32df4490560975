// Component: a part attached to a scene object (sprite, collider, script...).
// A component has an enabled flag and learns when its object becomes live
// (active in hierarchy) or hidden; it never outlives its object.
#pragma once

#include <memory>
#include <string>

#include "engine/handle.h"

namespace fizz {

class SceneObject;
class Engine;
struct RefMap;

// What the frame's passes look for in a component, as bits set once by the
// class's constructor (and kept by copies), so a pass tests a bit where it
// would otherwise cast.
enum ComponentKind : unsigned {
  kKindScript = 1u << 0,
  kKindSprite = 1u << 1,
  kKindParticles = 1u << 2,
  kKindCollider = 1u << 3,
  kKindBoxCollider = 1u << 4,
  kKindCircleCollider = 1u << 5,
  kKindAdvances = 1u << 6,  // has per-frame work in advance()
  kKindBody = 1u << 7,
  kKindCamera = 1u << 8,
  kKindCanvas = 1u << 9,
  kKindUiRect = 1u << 10,
  kKindUiImage = 1u << 11,
  kKindUiText = 1u << 12,
  kKindUiButton = 1u << 13,
};

class Component {
 public:
  Component();
  Component(const Component& other);  // copies settings, not identity or owner
  Component& operator=(const Component&) = delete;
  virtual ~Component();

  SceneObject& object() const { return *owner_; }
  Engine& engine() const;
  SlotId slotId() const { return id_; }

  unsigned kinds() const { return kinds_; }
  bool hasKind(unsigned kind) const { return (kinds_ & kind) != 0; }

  bool enabled() const { return enabled_; }
  void setEnabled(bool on);
  // Enabled and on an object that is active in the hierarchy.
  bool isLive() const;

  // Type name as scene files and the driver spell it ("Sprite", "BoxCollider",
  // or a script's class name).
  virtual const char* typeName() const = 0;
  virtual std::unique_ptr<Component> clone() const = 0;
  // After a subtree copy: point references into the original at the copy.
  virtual void remapRefs(const RefMap&) {}
  // Per-frame work of engine components (animation, particles), called at the
  // tween step for enabled components on live objects, in scene order.
  virtual void advance(float /*dt*/) {}

 protected:
  explicit Component(unsigned kinds);
  virtual void onEnabledChanged() {}
  // The owning object entered (true) or left (false) the live hierarchy.
  virtual void onLiveChanged(bool /*live*/) {}
  // The component is being removed or its object destroyed.
  virtual void onRemoved() {}

 private:
  friend class SceneObject;
  friend class Engine;
  SceneObject* owner_ = nullptr;
  SlotId id_;
  unsigned kinds_ = 0;
  bool enabled_ = true;
};

// The component as T when its kind bits say it is one (T names its bit in
// kKind), without a cast through the type information.
template <class T>
T* kindCast(Component* c) {
  return c && c->hasKind(T::kKind) ? static_cast<T*>(c) : nullptr;
}

// Declares the boilerplate of a concrete component class.
#define FIZZ_COMPONENT(Type)                                                      \
 public:                                                                          \
  static constexpr const char* kTypeName = #Type;                                 \
  const char* typeName() const override { return kTypeName; }                     \
  std::unique_ptr<::fizz::Component> clone() const override {                     \
    return std::make_unique<Type>(*this);                                         \
  }

}  // namespace fizz
