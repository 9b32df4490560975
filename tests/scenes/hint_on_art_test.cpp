// The hint hand touches what it means, in every scene of the build: the bot
// plays each scene by the hint, and every placement the scene points is
// judged from what is drawn (tests/support/hint_on_art.h): the fingertip on
// the target's own art at both ends of the bob, at least three quarters of
// the hand on screen. Each scene lists, for every hint start point it uses,
// the objects that hint means; a hint missing from the list fails, so a new
// station adds its table here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <ostream>

#include "automation/bot.h"
#include "automation/recorder.h"
#include "engine/collider.h"
#include "support/game_fixture.h"
#include "support/hint_on_art.h"

namespace fizz::test {
namespace {

using Targets = std::map<std::string, std::vector<std::string>>;

struct ScenePlay {
  std::string scene;
  std::string choice;  // the bot's --choose
  std::string until;   // the scene that ends the play
  Targets targets;
  // Where the bot starts, playing its way into `scene` before the watch
  // begins ("" : `scene` itself). A station that works on what an earlier
  // one made (the kept bottle rack) is reached the way a player reaches it.
  std::string from;
};

// gtest names the parameter in its messages and in ctest's test list.
void PrintTo(const ScenePlay& p, std::ostream* os) {
  *os << "\"" << p.scene << "\"";
  if (!p.choice.empty()) *os << " choosing " << p.choice;
  if (!p.from.empty()) *os << " reached from \"" << p.from << "\"";
  *os << " until \"" << p.until << "\" (" << p.targets.size() << " hint entries)";
}

Targets processingTargets(const std::string& copy, bool cola) {
  Targets t = {
      {"(3.45, -0.98)", {"Flavor/Add Flavor/Apple"}},
      {"(4.35, 0.95)", {"Mini Game Button"}},
      {"(4.31, -0.32)", {"Flavor"}},
      {"(-0.04, 0.29)", {"Mixing Tank"}},
      {"(2.16, -1.04)", {"Water/Water Tank Wheel"}},
      {"(0.95, 0.34)", {"Water/Water Pipe/Wheel"}},
      {"(-3.81, -0.31)", {"Sugar"}},
      {"(0.04, 1.08)", {"Mixer"}},
      {"(-2.91, -2.45)", {"Control/Fire"}},
      {"(-2.27, -2.45)", {"Lever Mount/Handle"}},
      {"(-3.71, -2.45)", {"Control/Cold"}},
  };
  if (cola) {
    t["(12.65, -0.61)"] = {copy + "/Ingredients/Kola Nut"};
    t["(9.66, 0.11)"] = {copy + "/Bowl"};
    // The next ingredient, once the bowl takes one again.
    t["*"] = {copy + "/Ingredients"};
  } else {
    t["(12.65, -0.61)"] = {copy + "/Fruit 1", copy + "/Fruit 2"};
    t["(9.57, 0.84)"] = {copy + "/Juicer"};
    t["(8.15, -1.73)"] = {copy + "/Handle"};
  }
  return t;
}

// The board copy is "Label Game(Clone)"; the switch's hint comes after the
// board and after each of the first two runs.
Targets labelingTargets() {
  const std::string board = "Label Game(Clone)";
  return {
      {"(-0.34, 0.75)", {"Lebal Machine"}},
      {"(7.61, 0.17)", {board + "/Sticker Row"}},
      {"(9.91, -0.85)", {board + "/Sample Bottle"}},
      {"(11.39, -1.20)", {board + "/Label Row"}},
      {"(12.87, -0.69)", {board + "/Fruit Row"}},
      {"(0.94, 0.70)", {"Switch"}},
  };
}

Targets packingTargets() {
  return {
      {"(0.51, 0.72)", {"Packing Machine"}},
      {"(2.74, -0.16)", {"MiniGame/Tools/Screwdriver"}},
      // While the screwdriver is held: the sweep across the panel towards the screws.
      {"(0.43, -1.16)", {"MiniGame"}},
      {"(-2.17, -1.59)", {"Controls/Handle"}},
      {"(7.92, -0.26)", {"MiniGame2/Car/Back Door", "MiniGame2/Car/Front Door"}},
      // The loading: each packed set, then the truck while it is carried.
      {"*", {"Bottles", "MiniGame2/Car"}},
  };
}

std::vector<ScenePlay> plays() {
  std::vector<ScenePlay> out = {
      {"Main Menu", "", "LevelSelection", {}},
      {"LevelSelection", "", "Processing", {}},
      {"Processing", "apple", "LoadingScene", processingTargets("miniGameforApple(Clone)", false)},
      {"Processing", "orange", "LoadingScene", processingTargets("miniGameforOrange(Clone)", false)},
      {"Processing", "grapes", "LoadingScene", processingTargets("miniGameforGrapes(Clone)", false)},
      {"Processing", "vanilla", "LoadingScene", processingTargets("miniGameforCola(Clone)", true)},
      {"Labeling", "", "LoadingScene", labelingTargets()},
      // The three fillings point at the head, capping at the dispenser; the
      // completion button comes without a hint.
      {"bottleFilling", "", "LoadingScene", {{"(-0.43, 0.01)", {"Filler Head"}}, {"*", {"Cap Dispenser"}}}, "Labeling"},
      {"Packing", "", "LoadingScene", packingTargets(), "Labeling"},
      // The drive points no hint.
      {"Delivery", "", "LoadingScene", {}, "Labeling"},
      // The shop: the hand on the bottle to carry; while it is carried, turned
      // to point down and right, at the left end of the shelf it goes on.
      {"DeliverySubScene", "", "LoadingScene",
       {{"(-0.88, -0.21)", {"Shelf1"}}, {"(-0.88, 1.04)", {"Shelf2"}}, {"*", {"Bottles"}}}, "Labeling"},
  };
  return out;
}

class HintOnArt : public GameTest, public ::testing::WithParamInterface<ScenePlay> {};

TEST_P(HintOnArt, EveryHintTouchesItsTargetsArtWithTheHandOnScreen) {
  if (!hintArtAvailable()) GTEST_SKIP() << "no picture reader in this build (the SDL backend is off)";
  const ScenePlay& play = GetParam();
  Session session(e());
  ASSERT_EQ(session.apply({{"op", "loadNow"}, {"scene", play.from.empty() ? play.scene : play.from}}), "");
  if (!play.from.empty()) {
    BotOptions way;
    way.until = play.scene;
    if (!play.choice.empty()) way.choices = {play.choice};
    Bot toScene(session, way);
    ASSERT_EQ(toScene.run(), Bot::Result::Reached) << "on the way from \"" << play.from << "\": " << toScene.reason();
  }
  HintArtWatch watch(play.targets);
  watch.attach(e());
  BotOptions o;
  o.until = play.until;
  if (!play.choice.empty()) o.choices = {play.choice};
  std::vector<std::string> lines;
  o.print = [&](const std::string& l) { lines.push_back(l); };
  Bot bot(session, o);
  const Bot::Result r = bot.run();
  std::string transcript;
  for (auto& l : lines) transcript += l + "\n";
  ASSERT_TRUE(r == Bot::Result::Reached || r == Bot::Result::Finished) << bot.reason() << "\n" << transcript;
  for (const std::string& p : watch.problems()) ADD_FAILURE() << play.scene << ": " << p;
}

class HintOnArtCheck : public GameTest {};

// The watch finds a hint whose fingertip a press cannot reach through: the
// apple's collider switched off, then pointed at.
TEST_F(HintOnArtCheck, FindsAHintWhoseFingertipDoesNotTakeAPress) {
  load("Processing");
  seconds(1.5f);
  HintArtWatch watch(Targets{{"*", {"Flavor/Add Flavor/Apple"}}});
  watch.attach(e());
  need("Flavor/Add Flavor/Apple").get<Collider>()->setEnabled(false);
  Indicator::pointTheHint({3.46f, -0.98f}, 130, {3.46f, -1.381f});
  frames(5);
  auto pressProblems = [&] {
    int n = 0;
    for (const std::string& p : watch.problems()) n += p.find("a press at the fingertip") != std::string::npos;
    return n;
  };
  EXPECT_EQ(pressProblems(), 1);
  need("Flavor/Add Flavor/Apple").get<Collider>()->setEnabled(true);
  Indicator::pointTheHint({3.47f, -0.98f}, 130, {3.47f, -1.381f});
  frames(5);
  EXPECT_EQ(pressProblems(), 1) << "the same hint with the collider on takes the press";
}

class HintOnArtList : public GameTest {};

// The loading screen points no hint and has nothing to play.
TEST_F(HintOnArtList, EverySceneOfTheBuildIsPlayedHere) {
  const auto all = plays();
  for (const SceneEntry& entry : e().sceneList()) {
    if (entry.name == "LoadingScene") continue;
    EXPECT_TRUE(std::any_of(all.begin(), all.end(), [&](const ScenePlay& p) { return p.scene == entry.name; }))
        << "\"" << entry.name << "\" has no hint table in this test";
  }
}

INSTANTIATE_TEST_SUITE_P(EveryScene, HintOnArt, ::testing::ValuesIn(plays()), [](const auto& p) {
  std::string n = p.param.scene + (p.param.choice.empty() ? "" : "_" + p.param.choice);
  for (char& c : n)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return n;
});

}  // namespace
}  // namespace fizz::test
