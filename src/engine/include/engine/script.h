// Script: the base of every game behaviour. A script overrides only the
// handlers it uses; the engine calls them in the frame order of the
// architecture notes (docs/architecture.md). Each concrete class starts with
// FIZZ_SCRIPT(Name) and has a static describe(ClassBuilder<Name>&) that lists
// its wired fields, callable methods and class-level state.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/component.h"
#include "engine/reflect.h"

namespace fizz {

class Collider;

class Script : public Component {
 public:
  static constexpr unsigned kKind = kKindScript;
  Script() : Component(kKindScript) {}
  Script(const Script& other) : Component(other) {}  // lifecycle flags start afresh

  // The class description (fields, methods, state) of this script's class.
  virtual const ClassDesc& classDesc() const = 0;

  // Handlers. Awake runs when the object is first live; start once before
  // the first frame handler; press/drag/release come from the pointer on
  // this object's collider; touch when a collider begins to overlap ours.
  virtual void awake() {}
  virtual void start() {}
  virtual void frame() {}
  virtual void lateFrame() {}
  virtual void press() {}
  virtual void drag() {}
  virtual void release() {}
  virtual void touch(Collider& /*other*/) {}
  // Immediate-mode drawing pass (the screen fader's overlay).
  virtual void drawOverlay() {}

  // Calls a method of this script by name after `delay` seconds of scaled
  // time; dropped if the object is destroyed first.
  void invoke(std::string_view method, float delay);
  // Calls a method by name now; false (with a logged reason) when unknown.
  bool callMethod(std::string_view method, const MethodArg& arg = {});

  bool awoken() const { return awoken_; }
  bool started() const { return started_; }

 private:
  friend class Engine;
  bool awoken_ = false;
  bool started_ = false;
};

// Registry of script classes by name: scene files and the driver create and
// address scripts through it.
class ScriptRegistry {
 public:
  static ScriptRegistry& instance();

  template <class T>
  void add() {
    auto desc = std::make_unique<ClassDesc>();
    desc->name = T::kTypeName;
    desc->create = [] { return std::make_unique<T>(); };
    ClassBuilder<T> builder(*desc);
    T::describe(builder);
    T::classDescStorage() = desc.get();
    classes_[desc->name] = std::move(desc);
  }
  // Classes enlisted by FIZZ_REGISTER_SCRIPT during static initialisation;
  // addEnlisted() adds them all (after static initialisation, so the start
  // values of class-level state are settled when describe() reads them).
  using Enlisting = void (*)(ScriptRegistry&);
  static bool enlist(Enlisting add);
  void addEnlisted();

  const ClassDesc* find(std::string_view name) const;
  std::unique_ptr<Script> create(std::string_view name) const;
  // Puts all class-level state back to its start value: a new process.
  void resetAllState();
  const std::map<std::string, std::unique_ptr<ClassDesc>, std::less<>>& classes() const { return classes_; }

 private:
  std::map<std::string, std::unique_ptr<ClassDesc>, std::less<>> classes_;
};

#define FIZZ_SCRIPT(Type)                                                                   \
 public:                                                                                    \
  static constexpr const char* kTypeName = #Type;                                           \
  const char* typeName() const override { return kTypeName; }                               \
  std::unique_ptr<::fizz::Component> clone() const override {                               \
    return std::make_unique<Type>(*this);                                                   \
  }                                                                                         \
  static const ::fizz::ClassDesc*& classDescStorage() {                                     \
    static const ::fizz::ClassDesc* d = nullptr;                                            \
    return d;                                                                               \
  }                                                                                         \
  const ::fizz::ClassDesc& classDesc() const override { return *classDescStorage(); }       \
  void remapRefs(const ::fizz::RefMap& map) override { ::fizz::remapScriptRefs(*this, map); }

// Registers a script class from its own .cpp, at namespace scope:
//   FIZZ_REGISTER_SCRIPT(FruitDrag);
// The library holding the .cpp must be linked whole (every game subsystem
// is: see src/CMakeLists.txt), or an unreferenced file would be dropped.
#define FIZZ_REGISTER_SCRIPT(Type)                        \
  [[maybe_unused]] static const bool fizzEnlisted##Type = \
      ::fizz::ScriptRegistry::enlist([](::fizz::ScriptRegistry& r) { r.add<Type>(); })

// Points reference fields of a copied script into the copied subtree.
void remapScriptRefs(Script& script, const RefMap& map);

}  // namespace fizz
