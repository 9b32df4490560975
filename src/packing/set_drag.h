// The truck-loading drag that `Drag`, `Dra` and `drag2` share: each class
// keeps its own `stop` flag (SetDrag<T> gives every T its own) and passes it
// in; the load count is `Drag.counter`.
// A set is raised by 10 while carried, jumps back when let go off the truck,
// and once it touches the truck slides to its place there (2 s), 20 lower.
#pragma once

#include <vector>

#include "engine/handle.h"
#include "engine/math.h"
#include "engine/script.h"
#include "engine/sprite.h"

namespace fizz::setdrag {

// Where a loaded set stands in the truck (local to the rack).
inline constexpr Vec3 kInTruck{-7.26f, 0.71f, 0};

// What each drag script keeps per set.
struct Fields {
  std::vector<Handle<Sprite>>& sprites;
  std::vector<int>& orders;
  Vec3& objectInitialPosition;
  Vec3& offset;
};

void start(SceneObject& set, Fields f);
void press(SceneObject& set, Fields f);
void drag(SceneObject& set, Fields f, bool stop);
void release(SceneObject& set, Fields f, bool stop);
// Sets `stop` and starts the slide, a story of the drag script `owner`.
void touch(SceneObject& set, Collider& other, bool& stop, Handle<Script> owner);

}  // namespace fizz::setdrag

namespace fizz {

// The fields and handlers of one set drag class `T` (CRTP: the class-level
// `stop` is T's own). T starts with FIZZ_SCRIPT(T) and registers itself.
template <class T>
class SetDrag : public Script {
 public:
  static inline bool stop = false;

  std::vector<Handle<Sprite>> selectedItemsSpriteChilds;
  std::vector<int> arrayOfInitSO;
  Vec3 objectInitialPosition{};
  Vec3 offset{};

  static void describe(ClassBuilder<T>& c) {
    c.field("objectInitialPosition", static_cast<Vec3 T::*>(&SetDrag::objectInitialPosition));
    c.field("offset", static_cast<Vec3 T::*>(&SetDrag::offset));
    c.state("stop", &SetDrag::stop);
  }

  // Its own flag is cleared when a new rack comes to life.
  void start() override {
    stop = false;
    startSet();
  }
  void press() override { setdrag::press(this->object(), fields()); }
  void drag() override { setdrag::drag(this->object(), fields(), stop); }
  void release() override { setdrag::release(this->object(), fields(), stop); }
  void touch(Collider& other) override { setdrag::touch(this->object(), other, stop, Handle<Script>(this)); }

 protected:
  void startSet() { setdrag::start(this->object(), fields()); }

 private:
  setdrag::Fields fields() { return {selectedItemsSpriteChilds, arrayOfInitSO, objectInitialPosition, offset}; }
};

}  // namespace fizz
