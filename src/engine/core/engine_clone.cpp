// Copies of subtrees: components and field values copied, references that
// point into the copied subtree remapped into the copy.
#include "engine/engine.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/camera.h"
#include "engine/collider.h"
#include "engine/backend/json_input.h"
#include "engine/log.h"
#include "engine/particles.h"
#include "motion/physics.h"
#include "engine/backend/scene_file.h"
#include "engine/script.h"
#include "engine/services.h"
#include "engine/settings.h"
#include "engine/sound.h"
#include "engine/sprite.h"
#include "engine/ui.h"


namespace fizz {

// Null means the object lies outside the copied subtree. The search is linear, so its cost grows
// with the size of the copy.
SceneObject* RefMap::object(SceneObject* old) const {
  for (auto& [from, to] : objects)
    if (from == old) return to;
  return nullptr;
}
Component* RefMap::component(Component* old) const {
  for (auto& [from, to] : components)
    if (from == old) return to;
  return nullptr;
}

namespace {
std::unique_ptr<SceneObject> cloneTree(Engine& engine, const SceneObject& src, RefMap& map) {
  auto copy = std::make_unique<SceneObject>(engine, src.name());
  // Each original is paired with its copy, and the pairs later redirect references.
  map.objects.push_back({const_cast<SceneObject*>(&src), copy.get()});
  copy->setActive(src.activeSelf());
  copy->transform().setLocalPosition(src.transform().localPosition());
  copy->transform().setLocalEulerAngles(src.transform().rawLocalEulerAngles());
  copy->transform().setLocalScale(src.transform().localScale());
  for (auto& c : src.components()) {
    // Components are attached in the original's order, each with a handle slot of its own.
    Component* added = copy->attach(c->clone());
    map.components.push_back({c.get(), added});
  }
  for (std::size_t i = 0; i < src.childCount(); ++i) {
    auto child = cloneTree(engine, *src.child(i), map);
    copy->adoptChild(std::move(child));
  }
  return copy;
}
}  // namespace

SceneObject& Engine::instantiate(const SceneObject& original, Vec3 worldPosition, Vec3 worldEuler,
                                 SceneObject* parent) {
  RefMap map;
  auto copy = cloneTree(*this, original, map);
  // A copy of "Crate" is named "Crate(Clone)", and a copy of that one "Crate(Clone)(Clone)".
  copy->setName(original.name() + "(Clone)");
  // Waits until the whole tree is copied, as a component may refer to a sibling or child that is
  // cloned after it.
  for (auto& [from, to] : map.components) to->remapRefs(map);
  SceneObject* raw = copy.get();
  // Holds awake handlers back until the copy is in place, so they see its final parent, position
  // and references.
  deferAwake_ = true;
  if (parent) {
    raw->parent_ = parent;
    parent->children_.push_back(std::move(copy));
    // cloneTree knows nothing of the parent, so the attached flag is set on every object of the
    // copy here.
    auto markAttached = [attached = parent->attached_](SceneObject& o) { o.attached_ = attached; };
    forEachInTree(*raw, markAttached);
    // Needs the parent link set above, because a world position becomes a local one through the
    // parent.
    raw->transform().setPosition(worldPosition);
    raw->transform().setEulerAngles(worldEuler);
    raw->refreshLive(parent->live_);
  } else {
    // A root has no parent, so its local values are its world values.
    raw->transform().setLocalPosition(worldPosition);
    raw->transform().setLocalEulerAngles(worldEuler);
    adopt(std::move(copy));
  }
  deferAwake_ = false;
  runAwakeQueue();
  return *raw;
}

}  // namespace fizz
