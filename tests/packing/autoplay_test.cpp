// The playthrough bot plays the station from the broken machine to the
// completion button, following the hint and the scene's script for the
// truck loading, with a kept rack as a real game carries it in.
#include "automation/bot.h"
#include "automation/recorder.h"
#include "packing/packing_support.h"
#include "shell/states.h"

namespace fizz::test {
namespace {

class PackingAutoplay : public PackingTest {};

TEST_F(PackingAutoplay, BotRepairsPacksLoadsShutsTheDoorsAndFinishes) {
  Session session(e());
  ASSERT_EQ(session.apply({{"op", "loadNow"}, {"scene", "Packing"}}), "");
  std::vector<std::string> lines;
  BotOptions o;
  o.until = "LevelSelection";
  o.print = [&](const std::string& l) { lines.push_back(l); };
  Bot bot(session, o);
  const Bot::Result r = bot.run();
  std::string transcript;
  for (auto& l : lines) transcript += l + "\n";
  ASSERT_EQ(r, Bot::Result::Reached) << transcript << bot.reason();
  EXPECT_TRUE(states::delivery1);
  auto said = [&](const std::string& part) {
    int n = 0;
    for (auto& l : lines) n += l.find(part) != std::string::npos;
    return n;
  };
  EXPECT_EQ(said("tap \"Packing Machine\""), 1) << transcript;
  EXPECT_EQ(said("drag \"MiniGame/Tools/Screwdriver\""), 2) << transcript;
  EXPECT_EQ(said("tap \"Controls/Handle\""), 3) << transcript;
  EXPECT_EQ(said("tap \"MiniGame2/Car/"), 2) << transcript << "both doors, by the one hint";
  EXPECT_EQ(said("tap \"Next Button\""), 1) << transcript;
}

}  // namespace
}  // namespace fizz::test
