// The shop: the rack's shop layout, a bottle's drag, the shelves' slots and
// squeeze, the switch to the other shelf at six, the sets moving up after
// every fourth bottle, the end after the twelfth, the shelved layers, a
// second visit, and the drag lock and touches that could leave the shop
// stuck (mended: the lock opens when the shop starts; a full shelf and a
// bottle another shelf took in the same frame are ignored).
#include "delivery/Shelf1.h"
#include "delivery/Shelf2.h"
#include "delivery/delivery_support.h"
#include "filling/Cap1.h"
#include "engine/animation.h"

namespace fizz::test {
namespace {

// Plays the shop through presses, drags and back keys and checks where bottles, sets, boxes,
// sprite layers and buttons end up. SetUp leaves a finished but inactive rack; a test then calls
// openShop, which switches the rack on and loads the scene. Bottles are carried with shelve or
// shelveNext, which wait out the glide, or with the plain carry when a test looks inside it.
// Shelf1::count and BottleDrag::dragEnable are class-level state, while shelved_ is the fixture's
// own counter, so a test that starts a new round of shelveNext sets it back to 0.
class ShopTest : public DeliveryTest {
 protected:
  void SetUp() override {
    DeliveryTest::SetUp();
    carryRack();
  }
  // Looks the rack up by name at each call, so the helpers still work after resetProcess has
  // removed one rack and carryRack has made another.
  SceneObject& rack() { return need("Bottles"); }
  SceneObject& set(int s) { return *rack().findChild(kSets[s]); }
  SceneObject& box(int s) { return *rack().findChild(kBoxPaths[s]); }
  Vec3 local(SceneObject& o) { return o.transform().localPosition(); }
  // Counts the drags instead of asking whether there is one: a bottle can carry none (shelved),
  // one (first visit) or two (visited again without being shelved).
  int drags(SceneObject& b) {
    std::vector<BottleDrag*> all;
    b.getAll(all);
    return static_cast<int>(all.size());
  }
  // Compares places relative to the parent, so a bottle's expected numbers do not change while its
  // set slides.
  void expectLocal(SceneObject& o, float x, float y, const std::string& why = "") {
    EXPECT_NEAR(local(o).x, x, 1e-4) << o.path() << " " << why;
    EXPECT_NEAR(local(o).y, y, 1e-4) << o.path() << " " << why;
  }
  static std::vector<Sprite*> spritesOf(SceneObject& o, bool hiddenToo) {
    std::vector<Sprite*> out;
    o.getInChildren<Sprite>(out, hiddenToo);
    return out;
  }
};

TEST_F(ShopTest, TheLayoutStandsTheFirstSetAtTheFrontAndTheOthersFarLeft) {
  openShop();
  EXPECT_NEAR(world(rack()).x, 3.77f, 1e-5);
  EXPECT_NEAR(world(rack()).y, 0.61f, 1e-5);
  // Set places are relative to the rack, bottle and box places to their set. The sets stand about
  // 11.5 apart, while the four bottle places are the same in all three.
  const float setX[] = {-6.55f, -18.07f, -29.54f}, setY[] = {-1.13f, -1.12f, -1.12f};
  const float bottleX[] = {-0.57f, 0.02f, 0.61f, 1.22f};  // "Bottle (1)" at +0.02 in the shop
  const float boxX[] = {0.361f, 0.354f, 0.354f};
  for (int s = 0; s < 3; ++s) {
    EXPECT_TRUE(set(s).activeSelf());
    expectLocal(set(s), setX[s], setY[s]);
    expectLocal(box(s), boxX[s], -1.14f);
    EXPECT_TRUE(box(s).activeSelf()) << "the packed boxes stay as they came";
    for (int b = 0; b < 4; ++b) {
      SceneObject& bt = bottle(s, b);
      expectLocal(bt, bottleX[b], -0.988f);
      EXPECT_FLOAT_EQ(bt.transform().localScale().x, 0.4060221f);
      EXPECT_FLOAT_EQ(bt.transform().localScale().y, 0.4206269f);
      EXPECT_TRUE(bt.get<Collider>()->enabled()) << bt.path();
      EXPECT_EQ(drags(bt), 1) << bt.path();
      EXPECT_TRUE(bt.child(16)->activeSelf()) << "caps unchanged";
    }
  }
  EXPECT_FALSE(set(0).get<AnimationPlayer>()->enabled());
  EXPECT_TRUE(Cap1::triggerdisable);
  // The shelf hint the layout points gives way at once to the bottle to carry.
  expectUnderHint("Bottles/BottleSet1/Bottle");
  // The waiting sets stand far left of the front place, out of view.
  EXPECT_NEAR(world(set(1)).x, -14.3f, 1e-4);
  // The rack's x is added to the set's local x: 3.77 - 29.54 = -25.77, and 3.77 - 18.07 = -14.3
  // for the set before it.
  EXPECT_NEAR(world(set(2)).x, -25.77f, 1e-4);
}

TEST_F(ShopTest, TheHintShowsTheBottleToCarryThenTheShelfItGoesOn) {
  openShop();
  expectUnderHint("Bottles/BottleSet1/Bottle");
  press(at(bottle(0, 0)));
  frames(1);
  expectHint({-0.88f, -0.21f}, -134.835f, {-0.7f, -0.21f}, "carried: the lower shelf's left end");
  release();
  // The release happens at the bottle's own place, so nothing is shelved and the hint has to
  // return to the same bottle once its pause is over.
  frames(2);
  EXPECT_FALSE(hintShown()) << "a moment's rest after letting go";
  seconds(0.7f);
  expectUnderHint("Bottles/BottleSet1/Bottle");  // let go anywhere else: back on the bottle
}

TEST_F(ShopTest, ACarriedBottleIsRaisedFollowsTheFingerAndGoesBackWhenLetGoElsewhere) {
  openShop();
  SceneObject& b = bottle(0, 1);
  const Vec3 home = local(b);
  // Orders are kept by position in the list, which works because spritesOf walks the same
  // unchanged children each time. A sprite of order 3 must read 13 while carried and 3 again after
  // the release.
  std::vector<int> orders;
  for (Sprite* s : spritesOf(b, true)) orders.push_back(s->sortingOrder);
  press(at(b));
  moveTo({-3.0f, 0.6f});
  EXPECT_NEAR(world(b).x, -3.0f, 1e-4) << "the bottle's centre sits under the finger";
  EXPECT_NEAR(world(b).y, 0.6f, 1e-4);
  auto raised = spritesOf(b, true);
  for (std::size_t k = 0; k < raised.size(); ++k) EXPECT_EQ(raised[k]->sortingOrder, orders[k] + 10);
  release();
  expectLocal(b, home.x, home.y, "back at its place");
  auto lowered = spritesOf(b, true);
  for (std::size_t k = 0; k < lowered.size(); ++k) EXPECT_EQ(lowered[k]->sortingOrder, orders[k]);
}

TEST_F(ShopTest, ATapOnAShelfKnocksAndAPickedUpBottleClinks) {
  openShop();
  // Empties the list of sound calls, so that what is read below comes from the two taps and the
  // pick-up.
  sounds();
  tap(kOnShelf1);
  tap(kOnShelf2);
  press(at(bottle(0, 0)));
  release();
  std::vector<std::string> heard;
  for (auto& s : sounds()) heard.push_back(s.source + " " + s.clip + " " + s.action);
  for (const char* want : {"Shelf1/Knock thud once", "Shelf2/Knock thud once", "Bottles/BottleSet1/Bottle clink once"})
    EXPECT_NE(std::find(heard.begin(), heard.end(), want), heard.end()) << want;
}

// The rows build on each other, as the shop is not reopened between them. Both shelves use the
// same x for a slot, 3.053 then 3.66; y tells them apart, 1.58 above and 0.331 below.
TEST_F(ShopTest, EachShelfFillsItsSlotsInOrderAndSqueezesTheBottles) {
  openShop();
  struct Case {
    int set, bottle, shelf;
    float x, y;
    const char* why;
  } cases[] = {
      {0, 0, 2, 3.053f, 1.58f, "the first bottle on Shelf2: its slot 0"},
      {0, 1, 2, 3.66f, 1.58f, "the next one on Shelf2"},
      {0, 2, 1, 3.053f, 0.331f, "Shelf1 counts for itself"},
      {0, 3, 1, 3.66f, 0.331f, ""},
  };
  for (const Case& c : cases) {
    SceneObject& b = bottle(c.set, c.bottle);
    shelve(c.set, c.bottle, c.shelf);
    expectLocal(b, c.x, c.y, c.why);
    EXPECT_FLOAT_EQ(b.transform().localScale().y, 0.3f) << c.why;
    EXPECT_FALSE(b.get<Collider>()->enabled());
    EXPECT_EQ(drags(b), 0) << "a shelved bottle can no longer be dragged";
  }
  // The count covers both shelves although it is read from Shelf1: two bottles above and two below
  // make 4.
  EXPECT_EQ(Shelf1::count, 4);
}

TEST_F(ShopTest, DuringAGlideNoBottleFollowsAndBothShelvesAreOff) {
  openShop();
  // carry returns when the bottle is let go, without shelve's wait of 1.05 s, so the checks up to
  // that wait below run inside the glide.
  carry(bottle(0, 0), kOnShelf1);
  EXPECT_FALSE(BottleDrag::dragEnable);
  EXPECT_FALSE(colliderOn("Shelf1"));
  EXPECT_FALSE(colliderOn("Shelf2"));
  SceneObject& other = bottle(0, 1);
  const Vec3 home = local(other);
  press(at(other));
  moveTo({-3.0f, 0.6f});
  expectLocal(other, home.x, home.y, "the lock holds it");
  release();
  expectLocal(other, home.x, home.y);
  seconds(1.05f);
  EXPECT_TRUE(BottleDrag::dragEnable);
  EXPECT_TRUE(colliderOn("Shelf1"));
  EXPECT_TRUE(colliderOn("Shelf2"));
  EXPECT_EQ(Shelf1::count, 1);
}

TEST_F(ShopTest, ABottleDroppedAcrossBothShelvesIsShelvedOnce) {
  openShop();
  // In one drag step its collider comes to reach into both triggers.
  press(at(bottle(0, 0)));
  // One jump instead of carry's ten steps, so that there is no earlier step in which just one of
  // the shelves could take the bottle.
  moveTo({1.0f, 0.4f});
  release();
  seconds(1.05f);
  EXPECT_EQ(Shelf1::count, 1);
  SceneObject& b = bottle(0, 0);
  EXPECT_NEAR(local(b).x, 3.053f, 1e-4) << "in slot 0 of one shelf";
  shelve(0, 1, 1);
  shelve(0, 2, 2);
  EXPECT_EQ(Shelf1::count, 3);
}

TEST_F(ShopTest, AFullShelfSwitchesItselfOffAndTheOtherTakesTheRest) {
  openShop();
  // Takes all four bottles of the first set and two of the second, which makes bottle 2 of the
  // second set the seventh.
  for (int k = 0; k < 6; ++k) shelveNext(1);
  frames(1);
  EXPECT_FALSE(colliderOn("Shelf1"));
  EXPECT_TRUE(colliderOn("Shelf2"));
  // A seventh bottle dropped low on the full shelf stays with nobody...
  SceneObject& seventh = bottle(1, 2);
  const Vec3 home = local(seventh);
  carry(seventh, kLowOnShelf1);
  seconds(1.05f);
  expectLocal(seventh, home.x, home.y, "back at its place");
  EXPECT_EQ(Shelf1::count, 6);
  // ...and the upper shelf takes it in its first slot.
  shelve(1, 2, 2);
  expectLocal(seventh, 3.053f, 1.58f);
  EXPECT_EQ(Shelf1::count, 7);
}

TEST_F(ShopTest, ABottleHeldOverAShelfWhileItsSixthLandsIsNotGivenToTheFullShelf) {
  openShop();
  for (int k = 0; k < 5; ++k) shelveNext(1);
  carry(bottle(1, 1), kOnShelf1);  // the sixth glides
  SceneObject& held = bottle(1, 2);
  // Pressed while the sixth bottle's glide keeps the lock closed, so the pointer is already over
  // the lower shelf when the lock opens and that shelf reaches six.
  press(at(held));
  for (int n = 0; n < 70; ++n) moveTo(kLowOnShelf1);  // held there through the glide's end
  EXPECT_TRUE(BottleDrag::dragEnable) << "the lock opened and stays open";
  EXPECT_TRUE(held.get<Collider>()->enabled()) << "the full shelf did not take it";
  release();
  shelve(1, 2, 2);
  EXPECT_EQ(Shelf1::count, 7);
}

TEST_F(ShopTest, AfterEveryFourthBottleTheEmptyBoxSlidesOutAndTheNextSetMovesUp) {
  openShop();
  // k % 2 + 1 gives shelf 1, 2, 1, 2, so the next set is called by the shop's total and not by
  // either shelf's own number.
  for (int k = 0; k < 4; ++k) shelveNext(k % 2 + 1);
  frames(1);
  seconds(1.0f);
  EXPECT_NEAR(local(box(0)).x, 10.0f, 1e-4);
  // The queue moves up one place: the second set goes from -18.07 to -6.36 and the third from
  // -29.54 to -18.07. A set that moved up stands at -6.36, not at the first set's -6.55.
  EXPECT_NEAR(local(set(1)).x, -6.36f, 1e-4);
  EXPECT_NEAR(local(set(2)).x, -18.07f, 1e-4);
  EXPECT_NEAR(local(set(0)).x, -6.55f, 1e-4) << "the emptied set stays";
  for (int k = 4; k < 8; ++k) shelveNext(k % 2 + 1);
  frames(1);
  seconds(1.0f);
  EXPECT_NEAR(local(box(1)).x, 10.0f, 1e-4);
  EXPECT_NEAR(local(set(2)).x, -6.36f, 1e-4);
  EXPECT_NEAR(local(box(2)).x, 0.354f, 1e-4);
}

TEST_F(ShopTest, AfterTheTwelfthTheHintGoesAtOnceAndTheButtonsComeOneSecondLater) {
  openShop();
  for (int k = 0; k < 11; ++k) shelveNext(k < 6 ? 1 : 2);
  EXPECT_TRUE(Indicator::last.pointed);
  // carry is used so that the landing frame can be found by watching the count. Its straight path
  // will do because the lower shelf is full and switched off by now.
  carry(bottle(2, 3), kOnShelf2);
  // The glide (1 s), then the frame in which the frame handler sees 12.
  for (int n = 0; n < 80 && Shelf1::count != 12; ++n) frames(1);
  ASSERT_EQ(Shelf1::count, 12);
  frames(1);
  EXPECT_FALSE(Indicator::last.pointed) << "hidden at once";
  EXPECT_FALSE(need("next").activeSelf());
  // 0.95 s and then 0.1 s more put one check on either side of the one-second delay; the single
  // frame above fits in the margin.
  seconds(0.95f);
  EXPECT_FALSE(need("home").activeSelf());
  EXPECT_FALSE(need("Celebration").activeSelf());
  seconds(0.1f);
  EXPECT_TRUE(need("next").activeSelf());
  EXPECT_TRUE(need("home").activeSelf());
  EXPECT_TRUE(need("Celebration").activeSelf());
  EXPECT_EQ(Shelf1::count, 0);
  EXPECT_NEAR(local(box(2)).x, 10.0f, 1e-4);
}

TEST_F(ShopTest, AShelvedBottlesVisibleSpritesMoveToTheLayerNamedWith10) {
  openShop();
  SceneObject& b = bottle(0, 0);
  std::vector<std::pair<Sprite*, std::string>> before;
  // Both lists are taken before shelving: visible decides which sprites must change, and before
  // holds the names to compare with. A shown sprite on Props must end on Props10, a hidden one
  // stays on Props.
  std::vector<Sprite*> visible = spritesOf(b, false);
  for (Sprite* s : spritesOf(b, true)) before.push_back({s, s->sortingLayer});
  shelve(0, 0, 1);
  int moved = 0;
  for (auto& [s, layer] : before) {
    const bool shown = std::find(visible.begin(), visible.end(), s) != visible.end();
    EXPECT_EQ(s->sortingLayer, shown ? layer + "10" : layer) << s->object().path();
    moved += shown;
    if (shown) {
      EXPECT_GE(SortingLayers::indexOf(s->sortingLayer), SortingLayers::indexOf(layer) + 1)
          << s->sortingLayer << " is a layer of the project, drawn above " << layer;
    }
  }
  EXPECT_GE(moved, 5) << "glass, shine, liquid, cap and the designs";
  EXPECT_LT(moved, static_cast<int>(before.size())) << "the other designs stay hidden on their layer";
  for (const std::string& l : logLines()) EXPECT_EQ(l.find("layer"), std::string::npos) << l;
}

TEST_F(ShopTest, ShelvingAgainOnALaterVisitSetsTheShelvedLayerOnce) {
  // Collected while the layers are still untouched. The pointers stay usable through the back key
  // and the second visit because the rack is kept across loads.
  std::vector<std::pair<Sprite*, std::string>> own;
  for (Sprite* sp : spritesOf(rack(), true)) own.push_back({sp, sp->sortingLayer});
  openShop();
  shelve(0, 0, 1);
  e().input().backKey();
  frames(1);
  openShop();
  for (auto& [sp, layer] : own) EXPECT_EQ(sp->sortingLayer, layer) << sp->object().path() << " waits on its own layer";
  shelve(0, 0, 1);
  for (Sprite* sp : spritesOf(bottle(0, 0), false)) {
    EXPECT_NE(sp->sortingLayer.find("10"), std::string::npos) << sp->object().path();
    // A suffix added to a name that already has it would turn Props10 into Props1010.
    EXPECT_EQ(sp->sortingLayer.find("1010"), std::string::npos) << sp->object().path();
    EXPECT_GE(SortingLayers::indexOf(sp->sortingLayer), 0) << sp->sortingLayer << " is a layer of the project";
  }
  for (const std::string& l : logLines()) EXPECT_EQ(l.find("layer"), std::string::npos) << l;
}

TEST_F(ShopTest, AStationReplayedAfterTheShopPutsTheRacksBottlesBackOnTheirLayers) {
  std::vector<std::pair<Sprite*, std::string>> own;
  for (Sprite* sp : spritesOf(rack(), true)) own.push_back({sp, sp->sortingLayer});
  // Both rounds use the same rack and the same remembered sprites, so no resetProcess may come
  // between them.
  for (const char* station : {"bottleFilling", "Packing"}) {
    SCOPED_TRACE(station);
    openShop();
    shelve(0, 0, 1);
    shelve(0, 1, 1);
    e().input().backKey();
    frames(1);
    ASSERT_EQ(e().sceneName(), "LevelSelection");
    load(station);
    frames(2);
    for (auto& [sp, layer] : own) EXPECT_EQ(sp->sortingLayer, layer) << sp->object().path();
    e().input().backKey();
    frames(1);
  }
}

TEST_F(ShopTest, ASecondVisitAttachesNewDragsToEveryBottle) {
  openShop();
  shelve(0, 0, 1);
  shelve(0, 1, 1);
  e().input().backKey();
  frames(1);
  ASSERT_EQ(e().sceneName(), "LevelSelection");
  openShop();
  // The first visit gives a bottle one drag and shelving takes it away; the second visit adds one
  // to what is left: 0 + 1 = 1 here, 1 + 1 = 2 for the bottles not shelved.
  EXPECT_EQ(drags(bottle(0, 0)), 1) << "shelved on the first visit: its drag was removed there";
  EXPECT_EQ(drags(bottle(0, 1)), 1);
  EXPECT_EQ(drags(bottle(0, 2)), 2) << "never shelved: a second drag beside the first";
  EXPECT_EQ(drags(bottle(2, 3)), 2);
  expectLocal(bottle(0, 0), -0.57f, -0.988f, "back in the box");
  EXPECT_EQ(Shelf1::count, 0);
}

TEST_F(ShopTest, ALockLeftClosedByAnEarlierVisitIsOpenWhenTheShopStarts) {
  BottleDrag::dragEnable = false;  // a glide that never ended
  openShop();
  EXPECT_TRUE(BottleDrag::dragEnable);
  SceneObject& b = bottle(0, 0);
  press(at(b));
  moveTo({-3.0f, 0.6f});
  EXPECT_NEAR(world(b).x, -3.0f, 1e-4);
  release();
}

// A visit left by the back key at several steps is finished on the next
// visit: every bottle can still be shelved and the end comes.
TEST_F(ShopTest, LeftHalfwayTheNextVisitFinishesTheShop) {
  for (int leaveAfter : {0, 1, 4, 9}) {
    SCOPED_TRACE(leaveAfter);
    e().resetProcess();  // a new process: the last run's rack goes too
    carryRack();
    openShop();
    shelved_ = 0;
    for (int k = 0; k < leaveAfter; ++k) shelveNext(k % 2 + 1);
    // carry goes past shelveNext, so shelved_ stays at leaveAfter and names the bottle: 9 gives
    // set 2, bottle 1. By then the lower shelf holds five (k = 0, 2, 4, 6, 8) and has room for
    // this one.
    carry(bottle(shelved_ / 4, shelved_ % 4), kOnShelf1);  // left during this glide
    frames(10);
    e().input().backKey();
    frames(1);
    ASSERT_EQ(e().sceneName(), "LevelSelection");
    frames(90);
    openShop();
    // The new visit puts the bottles back in their boxes, so the order of play starts again from
    // the first one.
    shelved_ = 0;
    for (int k = 0; k < 12; ++k) shelveNext(k < 6 ? 1 : 2);
    seconds(1.2f);
    EXPECT_TRUE(need("home").activeSelf());
    EXPECT_TRUE(need("next").activeSelf());
  }
}

TEST_F(ShopTest, TheEndButtonsHideTheRackAndLeadToTheLevelSelectionAndTheMenu) {
  struct Case {
    const char* button;
    const char* target;
  } cases[] = {{"next", "LevelSelection"}, {"home", "Main Menu"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    e().resetProcess();  // a new process: the last run's rack goes too
    carryRack();
    openShop();
    shelved_ = 0;
    for (int k = 0; k < 12; ++k) shelveNext(k < 6 ? 1 : 2);
    seconds(1.2f);
    tap(at(need(c.button)));
    bool loading = false;
    for (int n = 0; n < 400 && e().sceneName() != c.target; ++n) {
      frames(1);
      // The rack is checked in each frame spent on the loading screen. loading must turn true, or
      // that check would have passed without running once.
      if (e().sceneName() != "LoadingScene") continue;
      loading = true;
      EXPECT_FALSE(need("Bottles").activeInHierarchy()) << "the shelved bottles stay out of the loading screen";
    }
    EXPECT_TRUE(loading);
    EXPECT_EQ(e().sceneName(), c.target);
  }
}

}  // namespace
}  // namespace fizz::test
