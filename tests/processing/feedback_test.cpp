// Every touch in the station answers: a sound at each press, drop and
// landing, a "not yet" and a wobble where a touch does nothing yet, a
// cheer-up after each big step; and the mixing tank's window shows the drink
// being made.
#include <algorithm>

#include "processing/MixingTankWindow.h"
#include "processing/processing_support.h"

namespace fizz::test {
namespace {

// Plays the station through the fixture's pointer helpers and checks what each touch gives back in
// sound and on screen. The checks lean on played(), which empties the recorded sounds as it reads
// them, so a bare call to it marks the point from which the next check listens. Drags follow the
// moving hint: the tests press at one hint, nudge the pointer, and read the hint again for the
// place to drop. The long play has to keep its order, because later controls open when earlier
// steps end, and its waits are sized to those steps.
class ProcessingFeedback : public ProcessingTest {
 protected:
  // Clips the effect player played once since the last call.
  std::vector<std::string> played() {
    // Sounds of other actions, such as a loop's play or stop, are dropped here, so a check on
    // those has to go through soundLog() instead.
    std::vector<std::string> out;
    for (auto& s : sounds())
      if (s.action == "once") out.push_back(s.clip);
    return out;
  }
  static bool heard(const std::vector<std::string>& clips, const std::string& clip) {
    return std::find(clips.begin(), clips.end(), clip) != clips.end();
  }
  // Calling rfind with position 0 can match at the very start and nowhere else, which makes this a
  // prefix test: any clip whose name begins with "cheer" counts, whichever one was picked.
  static bool cheered(const std::vector<std::string>& clips) {
    return std::any_of(clips.begin(), clips.end(), [](const std::string& c) { return c.rfind("cheer", 0) == 0; });
  }
  Sprite& drink() { return sprite("Mixing Tank/Window/Drink"); }
  // This asks for activeInHierarchy, so an object that is switched on under a parent that is off
  // does not count as live.
  bool live(const std::string& path) { return need(path).activeInHierarchy(); }
};

TEST_F(ProcessingFeedback, MiniGameButtonSaysNotYetBeforeAChoiceAndShrinksAwayOnceUsed) {
  openStation();
  // Drops whatever the station played while opening, so the next check hears the tap alone.
  played();
  tap(pos("Mini Game Button"));
  EXPECT_TRUE(heard(played(), "not_yet"));
  // Three frames land in the middle of the wobble; half a second later it has to be over.
  frames(3);
  EXPECT_NE(need("Mini Game Button").transform().localEulerAngles().z, 0) << "it wobbles";
  seconds(0.5f);
  EXPECT_NEAR(need("Mini Game Button").transform().localEulerAngles().z, 0, 1e-3) << "and ends where it was";
  EXPECT_TRUE(colliderOn("Mini Game Button")) << "still waiting for a choice";

  tapHint("Flavor/Add Flavor/Apple");
  EXPECT_TRUE(heard(played(), "pop"));
  seconds(1.1f);
  // The same button now answers with its press sound instead of "not_yet", because a flavour has
  // been chosen.
  tapHint("Mini Game Button");
  EXPECT_TRUE(heard(played(), "press_button"));
  seconds(0.5f);
  EXPECT_NEAR(need("Mini Game Button").transform().localScale().x, 0, 1e-3) << "used: gone";
}

// A whole fruit play, touch by touch.
TEST_F(ProcessingFeedback, EveryTouchOfAFruitPlayIsHeardAndEveryBigStepCheered) {
  openStation();
  chooseAndOpen("Apple");
  const std::string copy = copyPath();
  played();
  for (int fruit = 0; fruit < 2; ++fruit) {
    const Vec2 at = hintTap();
    press(at);
    EXPECT_TRUE(heard(played(), "pick_up")) << "fruit " << fruit;
    // The small move comes before hintTap() is read again; by then the hint has left the fruit and
    // points at the juicer, which gives the drop point.
    moveTo({at.x - 0.1f, at.y});
    dragTo(hintTap(), 20);
    EXPECT_TRUE(heard(played(), "plop")) << "fruit " << fruit << " lands in the juicer";
    // Outlasts the jump into the juicer, a little over a second at most, since the other fruit
    // cannot be dragged while one is jumping.
    seconds(1.2f);
  }
  frames(2);
  // The last read was at the second plop, so this batch holds what was played while that fruit
  // jumped in.
  EXPECT_TRUE(cheered(played())) << "both fruits in";
  tap(hintTap());  // a tap on the handle is not a turn
  EXPECT_TRUE(heard(played(), "tick"));
  // 70 steps of 6 degrees are ten more than the 60 that start the pour; the surplus is ignored.
  turnHandle(70, 6);
  release();
  // Covers the pour of about 3 s, the 2 s wait and the pan back, which together end by about 6.2
  // s.
  seconds(6.5f);

  EXPECT_EQ(drink().size.y, 0) << "the tank's window is empty before any pour";
  press(hintTap());
  EXPECT_TRUE(heard(played(), "pick_up")) << "the container";
  moveTo({hintTap().x - 0.1f, hintTap().y});
  dragTo(hintTap(), 25);
  seconds(2.2f);  // lifted and over the tank: it empties
  EXPECT_TRUE(live("Flavor/Stream")) << "a stream runs from the container into the tank";
  EXPECT_TRUE(has(soundLog(), "pour play"));
  seconds(2.5f);
  EXPECT_FALSE(live("Flavor/Stream"));
  // Kept from before the water, so that the later comparison measures the rise the water alone
  // brought.
  const float afterFlavour = drink().size.y;
  EXPECT_GT(afterFlavour, 0.1f);
  EXPECT_GT(drink().color.r, drink().color.g) << "the apple's red";
  seconds(2.5f);
  EXPECT_TRUE(cheered(played())) << "the flavour is in";

  tapHint("Water/Water Tank Wheel");
  // A fill from empty takes about 132 frames, so 135 see it finished with a few to spare.
  frames(135);
  tapHint("Water/Water Pipe/Wheel");
  frames(135);
  EXPECT_GT(drink().size.y, afterFlavour + 0.4f) << "the water raised the level";
  EXPECT_NEAR(drink().size.y, MixingTankWindow::kFullHeight, 1e-3);

  played();
  press(hintTap());
  EXPECT_TRUE(heard(played(), "pick_up")) << "the sugar";
  // The sugar stands to the left of the tank, so its nudge goes right, where the container's went
  // left.
  moveTo({hintTap().x + 0.1f, hintTap().y});
  dragTo(hintTap(), 25);
  seconds(1.5f);
  EXPECT_TRUE(live("Mixing Tank/Window/Sparkles")) << "sugar sparkles in the window";
  seconds(2.7f);
  EXPECT_FALSE(live("Mixing Tank/Window/Sparkles"));

  tapHint("Mixer");
  seconds(2);
  EXPECT_TRUE(live("Mixing Tank/Window/Swirl")) << "the drink swirls while the mixer stirs";
  seconds(3.8f);
  EXPECT_FALSE(live("Mixing Tank/Window/Swirl"));

  played();
  tapHint("Control/Fire");
  EXPECT_TRUE(heard(played(), "press_button"));
  tapHint("Lever Mount/Handle");
  // "Cold" opens 4 s after the heating pull, so a shorter wait would leave the next tap without a
  // target.
  seconds(4.1f);
  EXPECT_TRUE(cheered(played())) << "the drink is hot";
  tapHint("Control/Cold");
  EXPECT_TRUE(heard(played(), "press_button"));
  // The lever needs about a second to travel back before the hint points at it again.
  seconds(1.1f);
  tapHint("Lever Mount/Handle");
  seconds(2.1f);
  EXPECT_TRUE(cheered(played())) << "the drink is cold";
  // Together with the 2.1 s above this passes the 6 s after which the completion button shows.
  seconds(4.1f);
  played();
  tap(pos("Next Button"));
  EXPECT_TRUE(heard(played(), "press_button"));
}

TEST_F(ProcessingFeedback, EveryColaIngredientIsHeardLanding) {
  openStation();
  chooseAndOpen("vanilla");
  played();
  int landed = 0;
  for (const char* name : {"Kola Nut", "Citrus", "Vanilla", "Cinnamon Bowl", "Oil Bottle"}) {
    const Vec2 at = pos(copyPath() + "/Ingredients/" + name);
    press(at);
    moveTo({at.x - 0.1f, at.y});
    dragTo(hintTap(), 20);
    // Read once and kept, because both checks below need the same batch and a second read would
    // come back without it.
    const auto clips = played();
    EXPECT_TRUE(heard(clips, "pick_up")) << name;
    // The bool adds 0 or 1, so an ingredient with several plops still counts once and the total
    // can reach 5 at most.
    landed += heard(clips, "plop");
    seconds(6.6f);
  }
  EXPECT_EQ(landed, 5) << "each ingredient lands with a plop";
}

TEST_F(ProcessingFeedback, TheFruitGlassShowsNoDrinkBeforeThePour) {
  openStation();
  chooseAndOpen("Orange");
  // A height scale of 0 leaves the drink in the scene but with nothing to see.
  EXPECT_EQ(need(copyPath() + "/Cup/Drink").transform().localScale().y, 0);
}

}  // namespace
}  // namespace fizz::test

namespace fizz::test {
namespace {

// Out of turn (before the flavour), a press on the station's machines
// reaches no collider: each still ticks, the buttons and the mixer pulse and
// end at their own size; a press on the bare wall stays quiet.
TEST_F(ProcessingFeedback, ATouchOutOfTurnTicksAndThePulsedOnesEndAtTheirSize) {
  struct Case {
    const char* object;
    Vec2 at;  // on its picture
    bool pulses;
  };
  const Case cases[] = {
      {"Mixer", {0.04f, 1.1f}, true},
      {"Control/Fire", {-2.91f, -2.42f}, true},
      {"Control/Cold", {-3.71f, -2.42f}, true},
      {"Water/Water Tank Wheel", {2.16f, -1.0f}, false},
      {"Water/Water Pipe/Wheel", {0.95f, 0.37f}, false},
      {"Sugar", {-3.81f, -0.28f}, false},
      {"Lever Mount/Handle", {-2.27f, -2.42f}, false},
  };
  openStation();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.object);
    // This has to hold before the tap: with a collider there, the tick could come from the
    // object's own press instead of from the touch out of turn.
    ASSERT_EQ(under(c.at), nullptr) << "its collider is off before the flavour";
    // The resting size is read per object, so the check does not assume a scale of 1.
    const Vec3 size = need(c.object).transform().localScale();
    played();
    tap(c.at);
    EXPECT_TRUE(heard(played(), "tick"));
    if (c.pulses) {
      EXPECT_NE(need(c.object).transform().localScale().x, size.x) << "it pulses";
    }
    // Lets the pulse run out before its end size is checked and the next machine is tapped.
    seconds(0.5f);
    EXPECT_NEAR(need(c.object).transform().localScale().x, size.x, 1e-4) << "and ends at its size";
  }
  played();
  tap({-1.6f, 2.4f});
  EXPECT_FALSE(heard(played(), "tick")) << "the wall behind";
}

}  // namespace
}  // namespace fizz::test
