// The rack's "Packing" layout: where the kept rack, its sets, bottles and
// boxes stand when the station starts, and what is switched off.
#include "packing/GetBottles.h"
#include "packing/packing_support.h"
#include "engine/collider.h"
#include "shell/Indicator.h"

namespace fizz::test {
namespace {

// These tests change the kept rack while it is still hidden, then call openStation() and read the
// transforms, active flags and components that result. The change has to come first, because the
// rack is laid out as the station starts. Values set beforehand differ from the expected ones, so
// a pass shows that opening the station did the work, or, for boxes left alone, that it did not.
class PackingLayout : public PackingTest {};

const char* const kBottleNames[] = {"Bottle", "Bottle (1)", "Bottle (2)", "Bottle (3)"};

TEST_F(PackingLayout, KeptRackStandsWhereTheLastLabelRunLeftItWithTheSetsAtTheirFillingPlaces) {
  // Moved about by a play of the filling station before.
  need(std::string(kSets[1]) + "/Bottle (2)").transform().setLocalPosition({3, 3, 0});
  openStation();
  SceneObject& rack = need("Bottles");
  EXPECT_TRUE(rack.activeSelf()) << "shown again";
  EXPECT_NEAR(rack.transform().position().x, 9.12f, 1e-5);
  // World x is the rack's 9.12 plus the set's local x: 9.12 - 9.37 = -0.25, 9.12 - 12.41 = -3.29
  // and 9.12 - 15.45 = -6.33. A change to the rack's resting x therefore shifts all three.
  const float setX[] = {-0.25f, -3.29f, -6.33f};
  const float localX[] = {-9.37f, -12.41f, -15.45f};
  for (int s = 0; s < 3; ++s) {
    SCOPED_TRACE(kSets[s]);
    SceneObject& set = need(kSets[s]);
    EXPECT_TRUE(set.activeSelf());
    EXPECT_NEAR(set.transform().position().x, setX[s], 1e-4);
    EXPECT_NEAR(set.transform().position().y, -1.12f, 1e-4);
    EXPECT_NEAR(set.transform().localPosition().x, localX[s], 1e-4);
    const float bx[] = {-0.57f, -0.02f, 0.61f, 1.22f};
    for (int b = 0; b < 4; ++b) {
      const Transform& t = set.findChild(kBottleNames[b])->transform();
      // The bottle moved to (3, 3) above must be back at 0.61 like its namesakes in the other
      // sets.
      EXPECT_NEAR(t.localPosition().x, bx[b], 1e-5) << kBottleNames[b];
      EXPECT_NEAR(t.localPosition().y, -0.988f, 1e-5);
      EXPECT_NEAR(t.localScale().x, 0.4060221f, 1e-6);
      EXPECT_NEAR(t.localScale().y, 0.4206269f, 1e-6);
    }
    EXPECT_FALSE(set.get<Collider>()->enabled()) << "opened only when the truck is in";
  }
  // The fixture switches this animation on, so finding it off is the station's doing.
  EXPECT_FALSE(need(kSets[0]).get<AnimationPlayer>()->enabled()) << "the capping sway stops";
  for (const char* b : kBottleNames)
    EXPECT_FALSE(need(kSets[0]).findChild(b)->get<Collider>()->enabled()) << "the capping contacts are shut";
}

TEST_F(PackingLayout, PackingBoxesAreHiddenAtTheirPackingPlaces) {
  for (const char* box : kBoxes) need(box).setActive(true);  // packed on an earlier visit
  openStation();
  const float x[] = {0.361f, 0.354f, 0.351f};
  for (int s = 0; s < 3; ++s) {
    SCOPED_TRACE(kBoxes[s]);
    SceneObject& box = need(kBoxes[s]);
    EXPECT_FALSE(box.activeSelf());
    EXPECT_NEAR(box.transform().localPosition().x, x[s], 1e-5);
    EXPECT_NEAR(box.transform().localPosition().y, -1.14f, 1e-5);
  }
  EXPECT_NE(e().find("Back"), nullptr) << "so the visible \"Back\" is the scene's waiting box";
  // The first set's box is also called "Back", so the parent's name tells the two apart.
  EXPECT_EQ(e().find("Back")->parent()->name(), "Packing Place");
}

TEST_F(PackingLayout, WithoutABackUnderTheFirstSetTheBoxesAreLeftAlone) {
  // Fetched before the renaming, since the path in kBoxes[0] no longer leads to it afterwards.
  SceneObject& back = need(kBoxes[0]);
  back.setName("Lid");  // no child "Back" any more
  SceneObject& other = need(kBoxes[1]);
  other.setActive(true);
  // Far from the layout's (0.354, -1.14), so even a partial placing of this box would show.
  other.transform().setLocalPosition({1, 2, 0});
  openStation();
  EXPECT_TRUE(other.activeSelf());
  EXPECT_NEAR(other.transform().localPosition().x, 1, 1e-6);
  EXPECT_NEAR(other.transform().localPosition().y, 2, 1e-6);
  // The sets and bottles are laid out all the same.
  EXPECT_NEAR(need(kSets[2]).transform().position().x, -6.33f, 1e-4);
}

TEST_F(PackingLayout, NoKeptRackLeavesTheSceneAsItIsAndSaysSoInTheDebugLog) {
  e().destroy(need("Bottles"));
  // Cleared with the rack, or the static pointer would still refer to the destroyed object.
  NextScene::bottlesDuplicate = nullptr;
  frames(1);
  logLines();
  openStation();
  bool said = false;
  for (const LogLine& l : Log::take()) {
    EXPECT_EQ(l.level, LogLevel::Debug) << l.text;
    said |= l.text.find("GetBottles") != std::string::npos;
  }
  EXPECT_TRUE(said);
  expectHint(packing::kOnMachine);
}

}  // namespace
}  // namespace fizz::test
