// SceneObject: a named node of the scene graph with an own active flag, a
// parent, ordered children it owns, a transform and components it owns.
// Active in hierarchy = its own flag and every ancestor's. Objects are made
// and destroyed through the Engine, which owns the roots.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/transform.h"

namespace fizz {

class Engine;
class Script;
class Sprite;
class ParticleEffect;
class Collider;
class BoxCollider;
class CircleCollider;
class Body;
class Camera;
class Canvas;
class UiRect;
class UiImage;
class UiText;
class UiButton;

// The classes whose components carry their own kind bit (a subclass of one
// of them, a game script, is looked up by its type information).
template <class T>
inline constexpr bool kKindTagged =
    std::is_same_v<T, Script> || std::is_same_v<T, Sprite> || std::is_same_v<T, ParticleEffect> ||
    std::is_same_v<T, Collider> || std::is_same_v<T, BoxCollider> || std::is_same_v<T, CircleCollider> ||
    std::is_same_v<T, Body> || std::is_same_v<T, Camera> || std::is_same_v<T, Canvas> ||
    std::is_same_v<T, UiRect> || std::is_same_v<T, UiImage> || std::is_same_v<T, UiText> ||
    std::is_same_v<T, UiButton>;

class SceneObject {
 public:
  SceneObject(Engine& engine, std::string name);
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;
  ~SceneObject();

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  // Slash-separated names from the root ("Water/Water Pipe/Wheel").
  std::string path() const;

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return live_; }
  void setActive(bool active);

  SceneObject* parent() const { return parent_; }
  // Moves this object under `parent` (nullptr: a root of the engine). With
  // keepWorld the world position, rotation and scale stay as they are.
  void setParent(SceneObject* parent, bool keepWorld = true);
  std::size_t childCount() const { return children_.size(); }
  SceneObject* child(std::size_t index) const;
  // A child by name or slash path; hidden children are found too.
  SceneObject* findChild(std::string_view nameOrPath) const;
  std::size_t siblingIndex() const;

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  // Components.
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  template <class T>
  T* get() const {
    for (auto& c : components_)
      if (auto* t = as<T>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  void getAll(std::vector<T*>& out) const {
    for (auto& c : components_)
      if (auto* t = as<T>(c.get())) out.push_back(t);
  }
  template <class T>
  static T* as(Component* c) {
    if constexpr (kKindTagged<T>)
      return kindCast<T>(c);
    else
      return dynamic_cast<T*>(c);
  }
  // Components of type T on this object and its descendants, depth first;
  // with includeHidden false, inactive objects (and their subtrees) are skipped.
  template <class T>
  void getInChildren(std::vector<T*>& out, bool includeHidden) const {
    if (!includeHidden && !live_) return;
    getAll(out);
    for (auto& ch : children_) ch->getInChildren(out, includeHidden);
  }
  template <class T, class... Args>
  T* add(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    attach(std::move(c));
    return raw;
  }
  // Attaches a component (its awake runs now if this object is live).
  Component* attach(std::unique_ptr<Component> c);
  // Removes a component now; its handles turn empty.
  void remove(Component* c);

  // Takes a detached child (one not yet in the engine) at the end of the
  // children; used while building a scene or a copy.
  void adoptChild(std::unique_ptr<SceneObject> child) {
    child->parent_ = this;
    children_.push_back(std::move(child));
  }

  Engine& engine() const { return *engine_; }
  SlotId slotId() const { return id_; }
  bool pendingDestroy() const { return pendingDestroy_; }
  bool survivesLoads() const { return survivesLoads_; }

 private:
  friend class Engine;
  friend class Transform;

  void refreshLive(bool parentLive);

  Engine* engine_;
  std::string name_;
  SlotId id_;
  bool activeSelf_ = true;
  bool live_ = false;  // set once the object is attached to the engine and active
  bool attached_ = false;
  bool pendingDestroy_ = false;
  bool survivesLoads_ = false;
  SceneObject* parent_ = nullptr;
  std::vector<std::unique_ptr<SceneObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  Transform transform_;
};

// Depth first over every object of a subtree, hidden ones too.
template <class Fn>
void forEachInTree(SceneObject& root, Fn& fn) {
  fn(root);
  for (std::size_t i = 0; i < root.childCount(); ++i) forEachInTree(*root.child(i), fn);
}

// Depth first over the live objects of a subtree that are not being
// destroyed (destroying marks an object's whole subtree).
template <class Fn>
void forEachLive(SceneObject& root, Fn& fn) {
  if (!root.activeInHierarchy() || root.pendingDestroy()) return;
  fn(root);
  for (std::size_t i = 0; i < root.childCount(); ++i) forEachLive(*root.child(i), fn);
}

}  // namespace fizz
