// Script registry, calls by name, and reference remapping after a copy.
#include "engine/script.h"

#include <vector>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/object.h"

namespace fizz {

// Finds script classes, their fields and methods by name, and creates, resets and calls scripts
// through those descriptions. Enlisting functions are collected first and fill a registry only
// when addEnlisted runs, so find and create do not know their classes before that. Names in a
// description are scanned in order: the first match wins and an unknown name gives nullptr.
const FieldDesc* ClassDesc::field(std::string_view n) const {
  for (auto& f : fields)
    if (f.name == n) return &f;
  return nullptr;
}
const FieldDesc* ClassDesc::stateField(std::string_view n) const {
  for (auto& f : state)
    if (f.name == n) return &f;
  return nullptr;
}
const MethodDesc* ClassDesc::method(std::string_view n) const {
  for (auto& m : methods)
    if (m.name == n) return &m;
  return nullptr;
}

ScriptRegistry& ScriptRegistry::instance() {
  static ScriptRegistry registry;
  return registry;
}

namespace {
// Made on first use, so enlist also works from the static initialisers of other source files,
// whose order is not fixed by the language.
std::vector<ScriptRegistry::Enlisting>& enlisted() {
  static std::vector<ScriptRegistry::Enlisting> list;
  return list;
}
}  // namespace

bool ScriptRegistry::enlist(Enlisting add) {
  enlisted().push_back(add);
  return true;
}

void ScriptRegistry::addEnlisted() {
  for (Enlisting add : enlisted()) add(*this);
}

const ClassDesc* ScriptRegistry::find(std::string_view name) const {
  auto it = classes_.find(name);
  return it == classes_.end() ? nullptr : it->second.get();
}

std::unique_ptr<Script> ScriptRegistry::create(std::string_view name) const {
  const ClassDesc* d = find(name);
  return d ? d->create() : nullptr;
}

void ScriptRegistry::resetAllState() {
  for (auto& [name, desc] : classes_)
    for (auto& reset : desc->resetters) reset();
}

void Script::invoke(std::string_view method, float delay) {
  engine().invoke(*this, std::string(method), delay);
}

// False means only that the class has no such method, which is also logged; the method's own
// outcome is not reported.
bool Script::callMethod(std::string_view method, const MethodArg& arg) {
  const MethodDesc* m = classDesc().method(method);
  if (!m) {
    Log::warn(std::string("no method \"") + std::string(method) + "\" on script " + typeName() + " of \"" +
              object().path() + "\"");
    return false;
  }
  m->call(*this, arg);
  return true;
}

void remapScriptRefs(Script& script, const RefMap& map) {
  for (const FieldDesc& f : script.classDesc().fields) {
    if (!f.isRef()) continue;
    void* owner = static_cast<void*>(&script);
    const std::size_t n = f.ref.size(owner);
    for (std::size_t i = 0; i < n; ++i) {
      void* p = f.ref.get(owner, i);
      if (!p) continue;
      // The pointer is untyped, so the field's description must choose the cast. Where the map
      // gives no counterpart, the reference is left as it was.
      if (f.isObjectRef()) {
        if (SceneObject* to = map.object(static_cast<SceneObject*>(p))) f.ref.set(owner, i, to);
      } else {
        if (Component* to = map.component(static_cast<Component*>(p))) f.ref.set(owner, i, to);
      }
    }
  }
}

}  // namespace fizz
