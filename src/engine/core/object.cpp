// Scene objects: hierarchy bookkeeping and the live (active in hierarchy)
// state. Becoming live tells every component and awakes scripts that have
// not been awoken; leaving it tells the components too.
#include "engine/object.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/script.h"

namespace fizz {

// Keeps the object tree, in which each parent owns its children, the engine owns the roots, and
// parent_ is a plain back pointer. An object is live when it is attached, switched on, and under a
// live parent or at the root. That state is cached in live_ and changed only by refreshLive, so
// whatever alters one of its inputs must call it afterwards, as setActive and setParent do.
SceneObject::SceneObject(Engine& engine, std::string name)
    : engine_(&engine), name_(std::move(name)), id_(SlotTable::instance().add(this)), transform_(*this) {}

// Children go first, while their parent is still whole. Every component hears onRemoved before any
// is freed, and the slot is released last.
SceneObject::~SceneObject() {
  children_.clear();
  for (auto& c : components_) c->onRemoved();
  components_.clear();
  SlotTable::instance().remove(id_);
}

std::string SceneObject::path() const {
  std::string p = name_;
  for (const SceneObject* o = parent_; o; o = o->parent_) p = o->name_ + "/" + p;
  return p;
}

void SceneObject::setActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  refreshLive(parent_ ? parent_->live_ : true);
}

void SceneObject::refreshLive(bool parentLive) {
  // attached_ keeps a tree that is still being built from going live before adopt takes it.
  const bool nowLive = attached_ && parentLive && activeSelf_;
  if (nowLive != live_) {
    live_ = nowLive;
    // Index loops: handlers may add components or children as we go.
    for (std::size_t i = 0; i < components_.size(); ++i) {
      Component* c = components_[i].get();
      c->onLiveChanged(nowLive);
      // live_ is tested again because the handler just called may have switched the object off.
      if (nowLive && live_)
        if (auto* s = kindCast<Script>(c)) engine_->awakeScript(*s);
    }
  }
  // Passes live_ rather than nowLive, so the children follow any change a handler made.
  for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->refreshLive(live_);
}

SceneObject* SceneObject::child(std::size_t index) const {
  return index < children_.size() ? children_[index].get() : nullptr;
}

// Takes the first child matching each part and does not go back: if two children are named "a" and
// only the second has "b", "a/b" gives null. An empty path also gives null.
SceneObject* SceneObject::findChild(std::string_view path) const {
  const SceneObject* at = this;
  while (!path.empty()) {
    const std::size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const SceneObject* next = nullptr;
    for (auto& ch : at->children_)
      if (ch->name_ == part) {
        next = ch.get();
        break;
      }
    if (!next) return nullptr;
    at = next;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return at == this ? nullptr : const_cast<SceneObject*>(at);
}

std::size_t SceneObject::siblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : engine_->roots_;
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == this) return i;
  // Also the answer for an object not in the list, such as a root not yet adopted.
  return 0;
}

void SceneObject::setParent(SceneObject* parent, bool keepWorld) {
  if (parent == parent_) return;
  for (SceneObject* p = parent; p; p = p->parent_)
    if (p == this) return;  // would make a cycle
  // World values depend on the parent chain, so they must be read before parent_ changes.
  const Vec3 worldPos = transform_.position();
  const Vec3 worldEuler = transform_.eulerAngles();
  const Vec3 worldScale = transform_.lossyScale();

  auto& from = parent_ ? parent_->children_ : engine_->roots_;
  auto it = std::find_if(from.begin(), from.end(), [this](auto& p) { return p.get() == this; });
  if (it == from.end()) return;
  // Ownership is taken out before the erase, which would otherwise destroy this object.
  std::unique_ptr<SceneObject> self = std::move(*it);
  from.erase(it);
  parent_ = parent;
  auto& to = parent ? parent->children_ : engine_->roots_;
  to.push_back(std::move(self));
  if (parent) survivesLoads_ = false;

  if (keepWorld) {
    transform_.setPosition(worldPos);
    transform_.setEulerAngles(worldEuler);
    const Vec3 ps = parent ? parent->transform_.lossyScale() : Vec3{1, 1, 1};
    // World scale 6 under a parent of scale 2 becomes local 3. On an axis where the parent's scale
    // is 0 no local value could restore it, so the world value is kept.
    auto safeDiv = [](float a, float b) { return b != 0 ? a / b : a; };
    transform_.setLocalScale({safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y), safeDiv(worldScale.z, ps.z)});
  }
  refreshLive(parent ? parent->live_ : true);
}

Component* SceneObject::attach(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  raw->owner_ = this;
  components_.push_back(std::move(c));
  if (live_) {
    raw->onLiveChanged(true);
    if (auto* s = kindCast<Script>(raw)) engine_->awakeScript(*s);
  }
  return raw;
}

void SceneObject::remove(Component* c) {
  auto it = std::find_if(components_.begin(), components_.end(), [c](auto& p) { return p.get() == c; });
  if (it == components_.end()) return;
  // Held here so the component outlives its removal from the list: onRemoved runs with it already
  // gone from components_, and it is freed on return.
  std::unique_ptr<Component> owned = std::move(*it);
  components_.erase(it);
  owned->onRemoved();
}

}  // namespace fizz
