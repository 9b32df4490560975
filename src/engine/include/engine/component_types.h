// The built-in component types, each described once: the keys a scene
// file gives it (read by the scene loader, which refuses any other key),
// what the driver's find shows of it, and what the state hash covers. A new
// field written here reaches all three. Engine-private (the scene loader,
// the driver and the state hash read it).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace fizz {

class Component;
class LoadContext;
class SceneObject;

struct ComponentField {
  std::string key;
  bool fromFile = true;  // a scene-file key the loader reads; false: state only (shown, hashed)
  bool shown = true;     // in the driver's find
  bool hashed = true;    // in the state hash
  std::function<bool(Component&, const nlohmann::json&, const std::string& pointer, LoadContext&)> read;
  std::function<nlohmann::json(const Component&)> write;
};

struct ComponentType {
  std::string name;     // the scene files' "type" and typeName()
  std::string findKey;  // the driver's find entry ("sprite"); several types may share one
  bool flat = false;    // find shows its first field's value itself ("text": "hello")
  std::function<bool(const Component&)> is;
  // The scene loader: makes the component (nullptr: the type loads itself
  // elsewhere, like AnimationPlayer), and after the fields checks what they
  // say together or reads keys of its own (`ownKeys`).
  std::function<Component*(SceneObject&)> add;
  std::vector<std::string> ownKeys;
  std::function<bool(Component&, SceneObject&, const nlohmann::json&, const std::string& pointer, LoadContext&)>
      finish;
  std::vector<ComponentField> fields;
};

// Every described type, in the order find and the hash look at them.
const std::vector<ComponentType>& componentTypes();
// The description of a component's type (nullptr: none, e.g. a script).
const ComponentType* componentTypeOf(const Component& c);

}  // namespace fizz
