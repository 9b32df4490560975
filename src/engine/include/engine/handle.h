// Handles: the only way a script or tween keeps a reference to a scene object
// or component across frames. A handle is a slot index plus a generation;
// when the referent is destroyed its slot's generation moves on, so every
// handle to it reads as empty (equal to nullptr) from then on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace fizz {

class SceneObject;
class Component;

struct SlotId {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;  // 0 is never issued: a default SlotId is empty
  constexpr bool operator==(const SlotId&) const = default;
};

// Process-wide table of live objects and components. Game thread only.
class SlotTable {
 public:
  static SlotTable& instance();
  SlotId add(void* ptr);
  void remove(SlotId id);
  void* get(SlotId id) const {
    if (id.generation == 0 || id.index >= slots_.size()) return nullptr;
    const Slot& s = slots_[id.index];
    return s.generation == id.generation ? s.ptr : nullptr;
  }

 private:
  struct Slot {
    void* ptr = nullptr;
    std::uint32_t generation = 0;
  };
  std::vector<Slot> slots_;
  std::vector<std::uint32_t> free_;
};

template <class T>
class Handle {
  // Objects are stored as SceneObject*, components as Component*.
  template <class U>
  using Stored = std::conditional_t<std::is_same_v<std::remove_cv_t<U>, SceneObject>, SceneObject, Component>;

 public:
  Handle() = default;
  Handle(std::nullptr_t) {}  // NOLINT: implicit, so `h = nullptr` reads naturally
  Handle(T* p) : id_(p ? p->slotId() : SlotId{}) {}  // NOLINT: implicit from a live pointer
  template <class U, class = std::enable_if_t<std::is_base_of_v<T, U> && !std::is_same_v<T, U>>>
  Handle(const Handle<U>& other) : Handle(other.get()) {}  // NOLINT: upcast

  T* get() const {
    void* p = SlotTable::instance().get(id_);
    return p ? static_cast<T*>(static_cast<Stored<T>*>(p)) : nullptr;
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  SlotId id() const { return id_; }

  friend bool operator==(const Handle& a, std::nullptr_t) { return a.get() == nullptr; }
  friend bool operator==(const Handle& a, const Handle& b) { return a.get() == b.get(); }

 private:
  SlotId id_;
};

using ObjectHandle = Handle<SceneObject>;

}  // namespace fizz
