// The bottle rack prefab: the hierarchy every station walks by name and by
// index (sets, bottles, decoration slots, liquids, caps, packing boxes), the
// batch numbers in the liquids' names, what is hidden and what is switched
// off when the rack is authored, and the scripts that travel with it.
#include <set>
#include <string>
#include <vector>

#include "filling/Cap1.h"
#include "filling/Cap2.h"
#include "filling/Cap3.h"
#include "filling/Cap4.h"
#include "engine/animation.h"
#include "engine/collider.h"
#include "engine/sprite.h"
#include "support/game_fixture.h"
#include "support/temp_dir.h"

namespace fizz::test {
namespace {

// Loads the rack prefab alone into a scene and reads its authored state; no station runs and no
// test changes the rack. The tables below are indexed by set, bottle or flavour, and the tests
// pair them with fixed child slots: under a set, four bottles and then the box; under a bottle,
// decorations at 0 to 11, liquids at 12 to 15 and the cap at 16. The batch number, 4 * set +
// bottle + 1, links a bottle to its liquids' names and to the cap handles.
const char* const kSets[] = {"BottleSet1", "BottleSet1 (1)", "BottleSet1 (2)"};
// The second and third boxes share one name, so a box has to be reached through its set.
const char* const kBoxes[] = {"Back", "Back (1)", "Back (1)"};
// Script class names, one per set, spelled as typeName() returns them.
const char* const kDrags[] = {"Drag", "Dra", "drag2"};
const char* const kBottles[] = {"Bottle", "Bottle (1)", "Bottle (2)", "Bottle (3)"};
const char* const kFlavors[] = {"Apple", "Grapes", "Orange", "Cola"};

// Looks a script up by its class name, which lets a test check for classes whose headers are not
// included here.
bool hasScript(const SceneObject& o, const std::string& cls) {
  for (auto& c : o.components())
    if (c->typeName() == cls) return true;
  return false;
}

class RackTest : public GameTest {
 protected:
  // Writes a scene that holds nothing but the prefab and loads it at once. The assertion matters:
  // when set-up fails, the test framework skips the test body, which would otherwise go on to use
  // a missing rack.
  void SetUp() override {
    GameTest::SetUp();
    const std::string file = dir_.write("rack.json", R"({"objects": [{"prefab": "scenes/prefabs/bottle_rack.json"}]})");
    ASSERT_TRUE(e().load({"Rack", file, SceneRequest::When::Now}));
    frames(1);
  }
  SceneObject& rack() { return need("Bottles"); }
  SceneObject& set(int s) { return *rack().findChild(kSets[s]); }
  SceneObject& bottle(int s, int b) { return *set(s).findChild(kBottles[b]); }

 private:
  TempDir dir_;
};

TEST_F(RackTest, TheRackIsARootHoldingOnlyTheThreeSetsThreeApart) {
  SceneObject& r = rack();
  EXPECT_EQ(r.parent(), nullptr);
  EXPECT_FLOAT_EQ(r.transform().position().x, 0);
  ASSERT_EQ(r.childCount(), 3u);
  std::set<std::string> names;
  for (std::size_t i = 0; i < r.childCount(); ++i) names.insert(r.child(i)->name());
  EXPECT_EQ(names, (std::set<std::string>{kSets[0], kSets[1], kSets[2]}));
  // Each label-machine run slides the rack 3.04: the next set stands where the last one did.
  const float xs[] = {-0.25f, -3.29f, -6.33f};
  for (int s = 0; s < 3; ++s) {
    EXPECT_NEAR(set(s).transform().localPosition().x, xs[s], 1e-5) << kSets[s];
    EXPECT_NEAR(set(s).transform().localPosition().y, -1.12f, 1e-5) << kSets[s];
    EXPECT_TRUE(set(s).activeSelf()) << kSets[s];
  }
}

TEST_F(RackTest, EachSetIsFourBottlesThenItsHiddenBoxWithItsDragAndAColliderSwitchedOff) {
  for (int s = 0; s < 3; ++s) {
    SCOPED_TRACE(kSets[s]);
    SceneObject& st = set(s);
    ASSERT_EQ(st.childCount(), 5u);
    for (int b = 0; b < 4; ++b) EXPECT_EQ(st.child(b)->name(), kBottles[b]);
    SceneObject* box = st.child(4);
    EXPECT_EQ(box->name(), kBoxes[s]);
    EXPECT_FALSE(box->activeSelf());
    const BoxCollider* c = st.get<BoxCollider>();
    ASSERT_NE(c, nullptr);
    EXPECT_FALSE(c->enabled());
    EXPECT_TRUE(c->isTrigger);
    // Checks presence and absence at once: set 1, for example, must have Dra and neither Drag nor
    // drag2.
    for (int d = 0; d < 3; ++d) EXPECT_EQ(hasScript(st, kDrags[d]), d == s) << kDrags[d];
    const AnimationPlayer* anim = st.get<AnimationPlayer>();
    EXPECT_EQ(anim != nullptr, s == 0);
    if (anim) {
      EXPECT_FALSE(anim->enabled());
    }
  }
}

TEST_F(RackTest, EveryBottleHasTwelveHiddenDecorationsFourLiquidsAndItsCap) {
  // Collected over all twelve bottles: 12 * 12 = 144 pictures must come down to 12 paths, so the
  // bottles share one group of designs.
  std::set<std::string> art;
  for (int s = 0; s < 3; ++s)
    for (int b = 0; b < 4; ++b) {
      SceneObject& bt = bottle(s, b);
      SCOPED_TRACE(bt.path());
      // Counts through the sets from 1: set 1, bottle 2 gives 4 + 2 + 1 = 7, so its apple liquid
      // is AppleFlavor7.
      const int batch = 4 * s + b + 1;
      // A lower bound: slots 0 to 16 are read below, while further children after the cap are
      // allowed.
      ASSERT_GE(bt.childCount(), 17u);
      const BoxCollider* c = bt.get<BoxCollider>();
      ASSERT_NE(c, nullptr);
      EXPECT_FALSE(c->enabled());
      EXPECT_TRUE(c->isTrigger);
      EXPECT_NEAR(bt.transform().localScale().x, 0.4060221f, 1e-6);
      EXPECT_NEAR(bt.transform().localScale().y, 0.4206269f, 1e-6);

      // Slots 0-11: four stickers, four labels, four fruit marks, all hidden.
      std::set<std::string> decorations;
      for (int i = 0; i < 12; ++i) {
        SceneObject* d = bt.child(i);
        EXPECT_FALSE(d->activeSelf()) << d->name();
        ASSERT_NE(d->get<Sprite>(), nullptr) << d->name();
        decorations.insert(d->name());
        art.insert(d->get<Sprite>()->art.path);
      }
      for (const char* kind : {"Sticker", "Label", "Fruit"})
        for (int d = 1; d <= 4; ++d) EXPECT_TRUE(decorations.count(std::string(kind) + " " + std::to_string(d)));

      // Slots 12-15: one liquid per flavour, named with the batch number, sized to height 0, shown.
      std::set<std::string> liquids;
      for (int i = 12; i < 16; ++i) {
        SceneObject* l = bt.child(i);
        EXPECT_TRUE(l->activeSelf()) << l->name();
        const Sprite* sp = l->get<Sprite>();
        ASSERT_NE(sp, nullptr) << l->name();
        EXPECT_EQ(sp->drawMode, DrawMode::Sized) << l->name();
        EXPECT_FLOAT_EQ(sp->size.y, 0) << l->name();
        EXPECT_GE(sp->size.x, 0.91f) << l->name();
        liquids.insert(l->name());
      }
      for (const char* f : kFlavors) EXPECT_TRUE(liquids.count(std::string(f) + "Flavor" + std::to_string(batch))) << f;

      SceneObject* cap = bt.child(16);
      EXPECT_EQ(cap->name(), "Cap");
      EXPECT_FALSE(cap->activeSelf());
    }
  // Twelve different designs: each slot of a bottle shows its own picture.
  EXPECT_EQ(art.size(), 12u);
}

TEST_F(RackTest, LiquidNamesAreUniqueSoTheVisibleLookupFindsEachBottlesOwn) {
  for (int s = 0; s < 3; ++s)
    for (int b = 0; b < 4; ++b)
      for (int i = 12; i < 16; ++i) {
        SceneObject* l = bottle(s, b).child(i);
        // The lookup is by bare name across the scene. With 48 liquids, a repeated name would
        // return another bottle's liquid for at least one of them.
        EXPECT_EQ(e().find(l->name()), l) << l->path();
      }
}

TEST_F(RackTest, TheFirstSetsBottlesCarryTheCapContactsWiredToTheRacksCaps) {
  // The inverse of the batch number: 7 gives set (7 - 1) / 4 = 1 and bottle (7 - 1) % 4 = 2, and
  // slot 16 is the cap.
  auto capOf = [&](int batch) { return bottle((batch - 1) / 4, (batch - 1) % 4).child(16); };
  const Cap1* c1 = bottle(0, 0).get<Cap1>();
  ASSERT_NE(c1, nullptr);
  EXPECT_EQ(c1->cap1.get(), capOf(1));
  // Starts at cap5, hence the index m - 5. These eight are the caps of the second and third sets,
  // which are reached from Cap1, as those bottles carry no cap script of their own.
  const Handle<SceneObject> others[] = {c1->cap5, c1->cap6,  c1->cap7,  c1->cap8,
                                        c1->cap9, c1->cap10, c1->cap11, c1->cap12};
  for (int m = 5; m <= 12; ++m) EXPECT_EQ(others[m - 5].get(), capOf(m)) << "cap" << m;
  EXPECT_TRUE(c1->audio);
  const Cap2* c2 = bottle(0, 1).get<Cap2>();
  const Cap3* c3 = bottle(0, 2).get<Cap3>();
  const Cap4* c4 = bottle(0, 3).get<Cap4>();
  ASSERT_TRUE(c2 && c3 && c4);
  EXPECT_EQ(c2->cap2.get(), capOf(2));
  EXPECT_EQ(c3->cap3.get(), capOf(3));
  EXPECT_EQ(c4->cap4.get(), capOf(4));
  EXPECT_TRUE(c2->audio && c3->audio && c4->audio);
  for (int s = 1; s < 3; ++s)
    for (int b = 0; b < 4; ++b)
      for (const char* cls : {"Cap1", "Cap2", "Cap3", "Cap4"}) EXPECT_FALSE(hasScript(bottle(s, b), cls));
}

}  // namespace
}  // namespace fizz::test
