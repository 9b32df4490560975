// The playthrough bot plays the station on the kept rack: three cycles by
// the hint, then its script drops caps onto the moving bottles as each one
// stands under the dispenser, and presses the completion button.
#include <algorithm>

#include "automation/bot.h"
#include "automation/recorder.h"
#include "filling/filling_support.h"
#include "processing/OrangeSelect.h"

namespace fizz::test {
namespace {

class FillingBot : public FillingTest {};

TEST_F(FillingBot, PlaysTheStationByTheHintAndItsScriptBackToTheLevelSelection) {
  OrangeSelect::orangeSelected = true;
  keepRack();
  Session s(e());
  ASSERT_EQ(s.apply({{"op", "loadNow"}, {"scene", "bottleFilling"}}), "");
  std::vector<std::string> lines;
  BotOptions o;
  o.until = "LevelSelection";
  o.print = [&](const std::string& l) { lines.push_back(l); };
  Bot bot(s, o);
  const Bot::Result r = bot.run();
  std::string transcript;
  for (auto& l : lines) transcript += l + "\n";
  ASSERT_EQ(r, Bot::Result::Reached) << transcript << bot.reason();
  auto said = [&](const std::string& part) {
    return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                          [&](const std::string& l) { return l.find(part) != std::string::npos; }));
  };
  EXPECT_EQ(said("tap \"Filler Head\" (the hint at (-0.43, 0.11))"), 3) << transcript;
  EXPECT_EQ(said("tap \"Cap Dispenser\""), 4) << "one cap per bottle, none missed\n" << transcript;
  EXPECT_EQ(said("tap \"Next Button\""), 1) << transcript;
  EXPECT_TRUE(states::packing1);
  for (int n = 1; n <= 12; ++n) EXPECT_NEAR(liquid(2, n).size.y, 2.576f, 1e-4) << "orange bottle " << n;
}

}  // namespace
}  // namespace fizz::test
