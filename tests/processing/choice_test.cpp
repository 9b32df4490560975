// The station's start, the four flavour choices and the mini-game button.
#include "engine/animation.h"
#include "engine/engine.h"
#include "processing/AppleSelected.h"
#include "processing/Checks.h"
#include "processing/Counter.h"
#include "processing/FlavorColorFill.h"
#include "processing/GrapesSelect.h"
#include "processing/OrangeSelect.h"
#include "processing/VanillaSelect.h"
#include "processing/processing_support.h"
#include "shell/NextScene.h"

namespace fizz::test {
namespace {

// Walks the station from its start through a flavour press to the opened mini-game. A press sets
// one flavour flag, carries the chosen object onto the container and, once it has landed, moves
// the hint to the mini-game button; that button then clones a template and pans the camera. The
// flavour flags, Checks::selection, Checks::flavor and CreateFlavor::dup are statics read by
// several classes, so tests preset them before the step that should change them. Waits matter,
// because the hint appears only after the landing.
class ProcessingChoice : public ProcessingTest {
 protected:
  // The four flags live in four separate classes, so nothing ties them together. Comparing all of
  // them at once catches a choice that sets its own flag but leaves an older one standing.
  void expectFlags(bool apple, bool orange, bool grapes, bool vanilla) {
    EXPECT_EQ(AppleSelected::appleSelected, apple);
    EXPECT_EQ(OrangeSelect::orangeSelected, orange);
    EXPECT_EQ(GrapesSelect::grapesSelected, grapes);
    EXPECT_EQ(VanillaSelect::vanilaSelected, vanilla);
  }
};

TEST_F(ProcessingChoice, StartOpensTheChoicesAndPointsAtTheApple) {
  // Preset to true so that the false read after the start proves the start cleared it, not that it
  // was false already.
  Checks::flavor = true;
  openStation();
  EXPECT_TRUE(Checks::selection);
  EXPECT_FALSE(Checks::flavor);
  expectHint({3.45f, -0.98f}, 130, {3.45f, -1.381f});
  expectUnderHint("Flavor/Add Flavor/Apple");
  for (const char* t : {"miniGameforApple", "miniGameforOrange", "miniGameforGrapes", "miniGameforCola"})
    EXPECT_FALSE(need(t).activeSelf()) << t << ": templates stay hidden";
}

TEST_F(ProcessingChoice, StartHidesTheKeptRackWhenThereIsOne) {
  SceneObject& rack = e().createObject("Bottles");
  e().keepAcrossLoads(rack);
  // The pointer has to be set before openStation, since hiding the rack is part of the station's
  // start.
  NextScene::bottlesDuplicate = &rack;
  openStation();
  EXPECT_FALSE(rack.activeSelf());
}

TEST_F(ProcessingChoice, MiniGameButtonBeforeAChoiceDoesNothing) {
  openStation();
  tap(pos("Mini Game Button"));
  // Gives a camera pan time to show itself. Checked straight after the tap, the camera could still
  // read x 0 even if a pan had begun.
  seconds(1.2f);
  EXPECT_TRUE(colliderOn("Mini Game Button"));
  EXPECT_EQ(CreateFlavor::dup, nullptr);
  EXPECT_NEAR(cameraX(), 0, 1e-5);
  EXPECT_FALSE(colliderOn("Flavor"));
}

// One row per flavour: the child's name under Add Flavor, the four flags expected after the press,
// and the local position and scale the choice has once landed.
struct ChoiceCase {
  const char* name;
  bool apple, orange, grapes, vanilla;
  Vec3 localPosition, scale;
};

TEST_F(ProcessingChoice, EachChoiceSetsItsFlagAndLandsOnTheContainer) {
  const ChoiceCase cases[] = {
      {"Apple", true, false, false, false, {-0.02f, 0.064f, 0}, {0.337583f, 0.2631496f, 1}},
      {"Orange", false, true, false, false, {-0.022f, 0.089f, 0}, {0.3398236f, 0.2771655f, 1}},
      {"Grapes", false, false, true, false, {-0.037f, 0.061f, 0}, {0.2933937f, 0.3400681f, 1}},
      {"vanilla", false, false, false, true, {-0.024f, 0.072f, 0}, {0.1519228f, 0.1973439f, 1}},
  };
  // Each pass opens the station again, because a choice removes its rivals and the next row would
  // have nothing to press.
  for (const ChoiceCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Every flag set beforehand: the choice clears the other three.
    AppleSelected::appleSelected = OrangeSelect::orangeSelected = GrapesSelect::grapesSelected =
        VanillaSelect::vanilaSelected = true;
    openStation();
    const std::string path = std::string("Flavor/Add Flavor/") + c.name;
    // Taken before the tap and used after it, which holds only because the pressed choice is the
    // one child that survives.
    SceneObject& choice = need(path);
    tap(pos(path));
    expectFlags(c.apple, c.orange, c.grapes, c.vanilla);
    EXPECT_TRUE(Checks::flavor);
    EXPECT_TRUE(Checks::selection) << "nothing clears it";
    EXPECT_FALSE(hintShown());
    EXPECT_FALSE(choice.get<AnimationPlayer>()->enabled());
    // The landing takes about a second, and with its collider off the choice cannot be pressed
    // again on the way.
    EXPECT_FALSE(colliderOn(path));
    SceneObject& add = need("Flavor/Add Flavor");
    // Add Flavor starts with five children, the four choices and the box, so one is left after a
    // press.
    ASSERT_EQ(add.childCount(), 1u) << "the other choices and the box are gone";
    EXPECT_EQ(add.child(0), &choice);

    // The two waits bracket the landing: no hint at 0.9 s, but hint, position and scale all final
    // by 1.1 s.
    seconds(0.9f);
    EXPECT_FALSE(hintShown()) << "the hint waits for the landing";
    seconds(0.2f);
    const Vec3 p = choice.transform().localPosition(), s = choice.transform().localScale();
    EXPECT_NEAR(p.x, c.localPosition.x, 1e-4);
    EXPECT_NEAR(p.y, c.localPosition.y, 1e-4);
    EXPECT_NEAR(s.x, c.scale.x, 1e-4);
    EXPECT_NEAR(s.y, c.scale.y, 1e-4);
    expectHint({4.35f, 0.95f}, 0, {4.35f, 1.09f});
    expectUnderHint("Mini Game Button");
  }
}

TEST_F(ProcessingChoice, ShutChoicesIgnorePresses) {
  openStation();
  // Closes the choices by hand after the start has opened them. The press must then leave the
  // flags, all five children and the start's hint as they were.
  Checks::selection = false;
  tap(pos("Flavor/Add Flavor/Orange"));
  expectFlags(false, false, false, false);
  EXPECT_EQ(need("Flavor/Add Flavor").childCount(), 5u);
  EXPECT_TRUE(hintShown());
}

TEST_F(ProcessingChoice, MiniGameButtonOpensTheChosenFlavoursCopy) {
  openStation();
  chooseAndOpen("Orange");
  ASSERT_NE(CreateFlavor::dup, nullptr);
  EXPECT_EQ(CreateFlavor::dup->name(), "miniGameforOrange(Clone)");
  EXPECT_TRUE(CreateFlavor::dup->activeInHierarchy());
  // The copy is a root object, so its world position is compared with the template's and not with
  // a local one.
  EXPECT_EQ(CreateFlavor::dup->parent(), nullptr);
  const Vec3 at = CreateFlavor::dup->transform().position(), from = pos3("miniGameforOrange");
  EXPECT_NEAR(at.x, from.x, 1e-5);
  EXPECT_NEAR(at.y, from.y, 1e-5);
  EXPECT_FALSE(need("miniGameforOrange").activeSelf());
  // Only x changes in the pan; y stays 0 and z stays -10.
  EXPECT_NEAR(cameraX(), 9.58f, 1e-4);
  EXPECT_NEAR(pos3("Main Camera").y, 0, 1e-5);
  EXPECT_NEAR(pos3("Main Camera").z, -10, 1e-5);
  EXPECT_EQ(CreateFlavor::count, 0);
  EXPECT_FALSE(colliderOn("Mini Game Button"));
  EXPECT_TRUE(colliderOn("Flavor"));
  expectHint({12.65f, -0.61f}, 0, {12.65f, -0.49f});
  // Checks that the hint lands on a child of the clone. The template holds the same fruits but
  // stays inactive, so a hint aimed there would lead nowhere.
  EXPECT_EQ(under(hintTap())->parent(), CreateFlavor::dup.get()) << "the hint taps a fruit of the copy";
}

TEST_F(ProcessingChoice, MiniGameButtonEmptiesTheColourBar) {
  openStation();
  // Stands for a bar left partly filled. The counter i and the sprite's height are separate
  // values, and the button has to zero both while the width stays 0.09.
  FlavorColorFill::i = 0.7f;
  sprite("Flavor/Fill").size = {0.09f, 0.7f};
  tap(pos("Flavor/Add Flavor/Apple"));
  // Lets the apple land, after which the hint rests on the mini-game button and hintTap presses
  // it.
  seconds(1.1f);
  tap(hintTap());
  EXPECT_EQ(FlavorColorFill::i, 0);
  EXPECT_EQ(sprite("Flavor/Fill").size.y, 0);
  EXPECT_EQ(sprite("Flavor/Fill").size.x, 0.09f);
}

TEST_F(ProcessingChoice, ColaCopyStandsWhereTheGrapesTemplateStands) {
  openStation();
  // Guards the test itself: if the two templates shared a height, matching the grapes position
  // would not show which one the cola copy was placed by.
  ASSERT_GT(std::abs(pos3("miniGameforCola").y - pos3("miniGameforGrapes").y), 1) << "the templates stand apart";
  chooseAndOpen("vanilla");
  ASSERT_NE(CreateFlavor::dup, nullptr);
  EXPECT_EQ(CreateFlavor::dup->name(), "miniGameforCola(Clone)");
  const Vec3 at = CreateFlavor::dup->transform().position(), grapes = pos3("miniGameforGrapes");
  EXPECT_NEAR(at.x, grapes.x, 1e-5);
  EXPECT_NEAR(at.y, grapes.y, 1e-5);
  EXPECT_EQ(under(hintTap())->path(), CreateFlavor::dup->path() + "/Ingredients/Kola Nut");
}

TEST_F(ProcessingChoice, MissingTemplateIsReportedAndMakesNoCopy) {
  openStation();
  // Clears just the apple reference on the button's component, so the press finds the flavour
  // chosen but has nothing to clone.
  need("Mini Game Button").get<CreateFlavor>()->miniGameforApple = nullptr;
  tap(pos("Flavor/Add Flavor/Apple"));
  seconds(1.1f);
  // Called for its side effect: it takes the lines logged so far, so the next call returns just
  // what the button press wrote.
  logLines();
  tap(hintTap());
  EXPECT_EQ(CreateFlavor::dup, nullptr);
  const auto lines = logLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("Mini Game Button"), std::string::npos) << lines[0];
  EXPECT_TRUE(colliderOn("Flavor")) << "the rest of the press goes on";
}

TEST_F(ProcessingChoice, SecondVisitKeepsTheOldFlavourUntilANewChoice) {
  openStation();
  tap(pos("Flavor/Add Flavor/Grapes"));
  seconds(1.1f);
  // The reload rebuilds the scene but leaves statics alone. The start resets Checks::flavor, while
  // grapesSelected keeps its value from the first visit.
  load("Processing");
  frames(1);
  EXPECT_FALSE(Checks::flavor);
  EXPECT_TRUE(Checks::selection);
  expectFlags(false, false, true, false);
  // Without a new choice the button stays shut, and the station reads grapes.
  tap(pos("Mini Game Button"));
  EXPECT_EQ(CreateFlavor::dup, nullptr);
  // Turns on the bar's fill by hand, as no mini-game was played. One frame is enough for the bar
  // to take its colour from the flag still set.
  Counter::fillColor = true;
  frames(1);
  EXPECT_EQ(sprite("Flavor/Fill").color, (Color{0, 1, 0, 1})) << "the old flavour colours the bar";
  Counter::fillColor = false;
  tap(pos("Flavor/Add Flavor/Apple"));
  expectFlags(true, false, false, false);
}

}  // namespace
}  // namespace fizz::test
