// Helpers of the drive and shop tests (on the station fixture): a bottle rack as a real game carries
// it into "Delivery" (made from the rack prefab, kept across loads as the
// Labeling completion keeps it, then decorated, filled, capped, packed and
// loaded as the earlier stations leave it), the shop opened the way the
// drive's button opens it, and bottles carried onto the shelves.
#pragma once

#include <string>
#include <vector>

#include "delivery/BottleDrag.h"
#include "engine/collider.h"
#include "engine/sprite.h"
#include "shell/Indicator.h"
#include "shell/NextScene.h"
#include "support/rack_fixture.h"

namespace fizz::test {

inline const char* const kSets[] = {"BottleSet1", "BottleSet1 (1)", "BottleSet1 (2)"};
inline const char* const kBottles[] = {"Bottle", "Bottle (1)", "Bottle (2)", "Bottle (3)"};
inline const char* const kBoxPaths[] = {"BottleSet1/Back", "BottleSet1 (1)/Back (1)", "BottleSet1 (2)/Back (1)"};

class DeliveryTest : public RackTest {
 protected:
  // Flavour "Apple", "Orange", "Grapes" or "Cola"; design 1 to 4 (sticker,
  // label and fruit mark of that number on every bottle).
  void carryRack(const std::string& flavour = "Apple", int design = 1) {
    ASSERT_NO_FATAL_FAILURE(keepRackPrefab("Labeling", 1));
    SceneObject& rack = need("Bottles");
    const std::string d = std::to_string(design);
    int batch = 0;
    for (const char* set : kSets) {
      SceneObject& s = *rack.findChild(set);
      for (const char* name : kBottles) {
        SceneObject& b = *s.findChild(name);
        ++batch;
        for (const char* part : {"Sticker ", "Label ", "Fruit "}) b.findChild(part + d)->setActive(true);
        SceneObject& liquid = *b.findChild(flavour + "Flavor" + std::to_string(batch));
        liquid.get<Sprite>()->size = {0.91f, kFilled};
        b.child(16)->setActive(true);  // the cap
      }
      s.child(s.childCount() - 1)->setActive(true);  // the packing box
      // Loaded onto the truck: the set's visible sprites lowered by 20 at the
      // touch, every sprite of the set raised by 10 by Packing's completion.
      shiftOrders(s, -20, false);
      shiftOrders(s, 10, true);
      s.transform().setLocalPosition({-7.26f, 0.71f, 0});
      s.setActive(false);
    }
    rack.setActive(false);  // hidden by the level selection's start
  }

  // What the drive's button does, then the shop's first frames (the layout,
  // then the attached drags' start handlers).
  void openShop() {
    if (SceneObject* rack = NextScene::bottlesDuplicate.get()) rack->setActive(true);
    load("DeliverySubScene");
    frames(2);
  }

  SceneObject& bottle(int set, int b) {
    return *need("Bottles").findChild(std::string(kSets[set]) + "/" + kBottles[b]);
  }
  Vec3 world(SceneObject& o) { return o.transform().position(); }
  Vec2 at(SceneObject& o) {
    const Vec3 p = o.transform().position();
    return {p.x, p.y};
  }

  // Carries a bottle from its place to `to` in ten drag steps and lets go.
  void carry(SceneObject& b, Vec2 to) {
    press(at(b));
    dragTo(to, 10);
  }
  // Drop points: where the hint taps, and inside the upper shelf only.
  static constexpr Vec2 kOnShelf1{-0.7f, -0.21f};
  static constexpr Vec2 kOnShelf2{0.2f, 1.45f};
  // Low on the lower shelf, clear of the upper one.
  static constexpr Vec2 kLowOnShelf1{1.0f, -0.45f};
  // Carries bottle b of `set` onto a shelf (to the upper one round the
  // lower one's left end) and waits for the glide.
  void shelve(int set, int b, int shelf) {
    SceneObject& bt = bottle(set, b);
    if (shelf == 1) {
      carry(bt, kOnShelf1);
    } else {
      press(at(bt));
      moveOn({-2.0f, kOnShelf2.y});
      dragTo(kOnShelf2, 10);
    }
    seconds(1.05f);
  }
  // Ten drag steps on from the last pointer place, without letting go.
  void moveOn(Vec2 to) {
    const Vec2 from = lastPointer_;
    for (int i = 1; i <= 10; ++i) moveTo(from + (to - from) * (static_cast<float>(i) / 10));
  }
  void press(Vec2 w) {
    lastPointer_ = w;
    GameTest::press(w);
  }
  void moveTo(Vec2 w) {
    lastPointer_ = w;
    GameTest::moveTo(w);
  }
  Vec2 lastPointer_{};
  // The next bottle at the front place in the order of play.
  void shelveNext(int shelf) {
    const int k = shelved_++;
    if (k == 4 || k == 8) seconds(1.05f);  // the next set moving up
    shelve(k / 4, k % 4, shelf);
  }
  int shelved_ = 0;

  static constexpr float kFilled = 2.2f;

  static void shiftOrders(SceneObject& o, int by, bool hiddenToo) {
    std::vector<Sprite*> sprites;
    o.getInChildren<Sprite>(sprites, hiddenToo);
    for (Sprite* s : sprites) s->sortingOrder += by;
  }
};

}  // namespace fizz::test
