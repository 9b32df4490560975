// What a script class says about itself, once: its wired fields (filled by
// scene files, read by the driver, remapped when a subtree is copied), its
// methods callable by name (buttons, delayed calls, the driver) and its
// class-level state (read and set by the driver, reset to simulate a new
// process). Written with ClassBuilder in the class's static describe().
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/handle.h"
#include "engine/math.h"

namespace fizz {

class Component;
class SceneObject;
class Script;

// A sound clip by registered name ("click"); empty = no clip.
struct SoundClip {
  std::string name;
  explicit operator bool() const { return !name.empty(); }
  bool operator==(const SoundClip&) const = default;
};

// A picture by asset path ("art/shell/lock.svg"); empty = none.
struct Art {
  std::string path;
  explicit operator bool() const { return !path.empty(); }
  bool operator==(const Art&) const = default;
};

enum class FieldType {
  Bool, Int, Float, String, Vec2, Vec3, Color, Clip, Art,
  Object, Component,                  // a single reference
  ObjectList, ComponentList,          // lists of references
  FloatList, IntList, Vec3List, StringList, ClipList,
};

// Access to a reference field (single or list) without knowing its C++ type.
struct RefAccess {
  std::function<std::size_t(void* owner)> size;
  std::function<void(void* owner, std::size_t n)> resize;  // lists only
  std::function<void*(void* owner, std::size_t i)> get;   // SceneObject* or Component*
  std::function<void(void* owner, std::size_t i, void* p)> set;
  std::function<bool(Component*)> accepts;                 // component refs: type check
  std::string componentType;                               // for messages
};

struct FieldDesc {
  std::string name;
  FieldType type;
  std::function<void*(void* owner)> address;  // owner is the script (nullptr for class-level state)
  RefAccess ref;                               // for reference types
  bool isObjectRef() const { return type == FieldType::Object || type == FieldType::ObjectList; }
  bool isRef() const {
    return type == FieldType::Object || type == FieldType::Component || type == FieldType::ObjectList ||
           type == FieldType::ComponentList;
  }
};

using MethodArg = std::variant<std::monostate, int, std::string>;

struct MethodDesc {
  std::string name;
  enum class Arg { None, Int, String } arg = Arg::None;
  std::function<void(Script&, const MethodArg&)> call;
};

struct ClassDesc {
  std::string name;
  std::vector<FieldDesc> fields;
  std::vector<FieldDesc> state;                 // class-level (static) state
  std::vector<MethodDesc> methods;
  std::vector<std::function<void()>> resetters; // restore class-level state to its start value
  std::function<std::unique_ptr<Script>()> create;

  const FieldDesc* field(std::string_view n) const;
  const FieldDesc* stateField(std::string_view n) const;
  const MethodDesc* method(std::string_view n) const;
};

namespace detail {
template <class T> struct IsHandle : std::false_type {};
template <class T> struct IsHandle<Handle<T>> : std::true_type { using Target = T; };
template <class T> struct IsHandleVector : std::false_type {};
template <class T> struct IsHandleVector<std::vector<Handle<T>>> : std::true_type {
  using H = Handle<T>;
  using Target = T;
};

template <class F>
constexpr FieldType fieldTypeOf() {
  if constexpr (std::is_same_v<F, bool>) return FieldType::Bool;
  else if constexpr (std::is_same_v<F, int>) return FieldType::Int;
  else if constexpr (std::is_same_v<F, float>) return FieldType::Float;
  else if constexpr (std::is_same_v<F, std::string>) return FieldType::String;
  else if constexpr (std::is_same_v<F, Vec2>) return FieldType::Vec2;
  else if constexpr (std::is_same_v<F, Vec3>) return FieldType::Vec3;
  else if constexpr (std::is_same_v<F, Color>) return FieldType::Color;
  else if constexpr (std::is_same_v<F, SoundClip>) return FieldType::Clip;
  else if constexpr (std::is_same_v<F, Art>) return FieldType::Art;
  else if constexpr (std::is_same_v<F, Handle<SceneObject>>) return FieldType::Object;
  else if constexpr (IsHandle<F>::value) return FieldType::Component;
  else if constexpr (std::is_same_v<F, std::vector<Handle<SceneObject>>>) return FieldType::ObjectList;
  else if constexpr (std::is_same_v<F, std::vector<float>>) return FieldType::FloatList;
  else if constexpr (std::is_same_v<F, std::vector<int>>) return FieldType::IntList;
  else if constexpr (std::is_same_v<F, std::vector<Vec3>>) return FieldType::Vec3List;
  else if constexpr (std::is_same_v<F, std::vector<std::string>>) return FieldType::StringList;
  else if constexpr (std::is_same_v<F, std::vector<SoundClip>>) return FieldType::ClipList;
  else if constexpr (IsHandleVector<F>::value) return FieldType::ComponentList;
  else static_assert(sizeof(F) == 0, "unsupported field type");
}

// References travel type-erased as SceneObject* or Component* in a void*.
inline void* erase(SceneObject* p) { return p; }
template <class T>
void* erase(T* p) {
  return static_cast<Component*>(p);
}
template <class T>
T* unerase(void* p) {
  if constexpr (std::is_same_v<T, SceneObject>) return static_cast<SceneObject*>(p);
  else return static_cast<T*>(static_cast<Component*>(p));
}

// Builds the reference accessors for a field whose storage `address` returns.
template <class F>
RefAccess makeRefAccess(std::function<void*(void*)> address) {
  RefAccess r;
  if constexpr (IsHandle<F>::value) {
    using T = typename IsHandle<F>::Target;
    r.size = [](void*) { return std::size_t{1}; };
    r.resize = [](void*, std::size_t) {};
    r.get = [address](void* o, std::size_t) -> void* { return detail::erase(static_cast<F*>(address(o))->get()); };
    r.set = [address](void* o, std::size_t, void* p) { *static_cast<F*>(address(o)) = F(detail::unerase<T>(p)); };
    if constexpr (!std::is_same_v<T, SceneObject>) {
      r.accepts = [](Component* c) { return dynamic_cast<T*>(c) != nullptr; };
      r.componentType = T::kTypeName;
    }
  } else if constexpr (IsHandleVector<F>::value) {
    using H = typename IsHandleVector<F>::H;
    using T = typename IsHandleVector<F>::Target;
    r.size = [address](void* o) { return static_cast<F*>(address(o))->size(); };
    r.resize = [address](void* o, std::size_t n) { static_cast<F*>(address(o))->resize(n); };
    r.get = [address](void* o, std::size_t i) -> void* { return detail::erase((*static_cast<F*>(address(o)))[i].get()); };
    r.set = [address](void* o, std::size_t i, void* p) { (*static_cast<F*>(address(o)))[i] = H(detail::unerase<T>(p)); };
    if constexpr (!std::is_same_v<T, SceneObject>) {
      r.accepts = [](Component* c) { return dynamic_cast<T*>(c) != nullptr; };
      r.componentType = T::kTypeName;
    }
  }
  return r;
}
}  // namespace detail

template <class Owner>
class ClassBuilder {
 public:
  explicit ClassBuilder(ClassDesc& desc) : desc_(desc) {}

  // A wired field of each instance.
  template <class F>
  ClassBuilder& field(const char* name, F Owner::*member) {
    FieldDesc f;
    f.name = name;
    f.type = detail::fieldTypeOf<F>();
    f.address = [member](void* o) -> void* { return &(static_cast<Owner*>(static_cast<Script*>(o))->*member); };
    if (f.isRef()) f.ref = detail::makeRefAccess<F>(f.address);
    desc_.fields.push_back(std::move(f));
    return *this;
  }

  // Class-level state; its value now is the value a new process starts with.
  template <class F>
  ClassBuilder& state(const char* name, F* variable) {
    FieldDesc f;
    f.name = name;
    f.type = detail::fieldTypeOf<F>();
    f.address = [variable](void*) -> void* { return variable; };
    if (f.isRef()) f.ref = detail::makeRefAccess<F>(f.address);
    desc_.state.push_back(std::move(f));
    desc_.resetters.push_back([variable, start = *variable]() { *variable = start; });
    return *this;
  }

  // Extra work for a simulated new process (an instance made on first use).
  ClassBuilder& onReset(std::function<void()> fn) {
    desc_.resetters.push_back(std::move(fn));
    return *this;
  }

  ClassBuilder& method(const char* name, void (Owner::*fn)()) {
    desc_.methods.push_back({name, MethodDesc::Arg::None,
                             [fn](Script& s, const MethodArg&) { (static_cast<Owner&>(s).*fn)(); }});
    return *this;
  }
  ClassBuilder& method(const char* name, void (Owner::*fn)(int)) {
    desc_.methods.push_back({name, MethodDesc::Arg::Int, [fn](Script& s, const MethodArg& a) {
                               (static_cast<Owner&>(s).*fn)(std::holds_alternative<int>(a) ? std::get<int>(a) : 0);
                             }});
    return *this;
  }
  ClassBuilder& method(const char* name, void (Owner::*fn)(const std::string&)) {
    desc_.methods.push_back({name, MethodDesc::Arg::String, [fn](Script& s, const MethodArg& a) {
                               static const std::string empty;
                               (static_cast<Owner&>(s).*fn)(std::holds_alternative<std::string>(a)
                                                                ? std::get<std::string>(a)
                                                                : empty);
                             }});
    return *this;
  }

 private:
  ClassDesc& desc_;
};

}  // namespace fizz
