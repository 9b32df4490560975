// The playthrough bot plays the station from the broken machine to the
// completion button, following the hint and the scene's script for the
// truck loading, with a kept rack as a real game carries it in.
#include "packing/packing_support.h"
#include "shell/states.h"
#include "support/bot_run.h"

namespace fizz::test {
namespace {

class PackingAutoplay : public PackingTest {};

TEST_F(PackingAutoplay, BotRepairsPacksLoadsShutsTheDoorsAndFinishes) {
  Session session(e());
  ASSERT_EQ(session.apply({{"op", "loadNow"}, {"scene", "Packing"}}), "");
  const BotRun run = runBot(session, "LevelSelection");
  const std::string transcript = run.transcript();
  ASSERT_EQ(run.result, Bot::Result::Reached) << transcript << run.reason;
  EXPECT_TRUE(states::delivery1);
  EXPECT_EQ(run.said("tap \"Packing Machine\""), 1) << transcript;
  EXPECT_EQ(run.said("drag \"MiniGame/Tools/Screwdriver\""), 2) << transcript;
  EXPECT_EQ(run.said("tap \"Controls/Handle\""), 3) << transcript;
  EXPECT_EQ(run.said("tap \"MiniGame2/Car/"), 2) << transcript << "both doors, by the one hint";
  EXPECT_EQ(run.said("tap \"Next Button\""), 1) << transcript;
}

}  // namespace
}  // namespace fizz::test
