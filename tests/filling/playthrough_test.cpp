// The playthrough bot plays the station on the kept rack: three cycles by
// the hint, then its script drops caps onto the moving bottles as each one
// stands under the dispenser, and presses the completion button.
#include "filling/filling_support.h"
#include "processing/OrangeSelect.h"
#include "support/bot_run.h"

namespace fizz::test {
namespace {

class FillingBot : public FillingTest {};

TEST_F(FillingBot, PlaysTheStationByTheHintAndItsScriptBackToTheLevelSelection) {
  OrangeSelect::orangeSelected = true;
  keepRack();
  Session s(e());
  ASSERT_EQ(s.apply({{"op", "loadNow"}, {"scene", "bottleFilling"}}), "");
  const BotRun run = runBot(s, "LevelSelection");
  const std::string transcript = run.transcript();
  ASSERT_EQ(run.result, Bot::Result::Reached) << transcript << run.reason;
  EXPECT_EQ(run.said("tap \"Filler Head\" (the hint at (-0.43, 0.11))"), 3) << transcript;
  EXPECT_EQ(run.said("tap \"Cap Dispenser\""), 4) << "one cap per bottle, none missed\n" << transcript;
  EXPECT_EQ(run.said("tap \"Next Button\""), 1) << transcript;
  EXPECT_TRUE(states::packing1);
  for (int n = 1; n <= 12; ++n) EXPECT_NEAR(liquid(2, n).size.y, 2.576f, 1e-4) << "orange bottle " << n;
}

}  // namespace
}  // namespace fizz::test
