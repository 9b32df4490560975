// Shelf1: the shop's lower shelf, and the shop's progress. It counts the
// bottles of both shelves in `count`; after every fourth one the emptied
// packing box slides out and the next bottle set moves up to the front
// place; after the twelfth the hint goes, the last box slides out and the
// success particles and the two end buttons appear.
#pragma once

#include "engine/script.h"
#include "engine/sound.h"

namespace fizz {

class Shelf1 : public Script {
  FIZZ_SCRIPT(Shelf1)
 public:
  static int count;  // bottles on both shelves (0 to 12)

  Handle<SceneObject> next;      // the nextttt button, hidden at start
  Handle<SceneObject> home;      // the home button, hidden at start
  Handle<SceneObject> particle;  // the success particles, hidden at start
  Handle<SoundSource> knock;     // answers a tap on the shelf itself

  static constexpr float kSlotY = 0.331f;

  static void describe(ClassBuilder<Shelf1>& c);
  void start() override;
  void press() override;
  void touch(Collider& other) override;
  void frame() override;

 private:
  int i = 0;  // bottles on this shelf (0 to 6)
  bool secondSetUp_ = false, thirdSetUp_ = false, allShelved_ = false;
};

}  // namespace fizz
