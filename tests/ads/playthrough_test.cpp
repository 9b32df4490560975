// The whole game played by the bot with ads on: each interstitial the
// loading screen asks for shows over the game and the bot closes it; the
// game's sound is back after each one.
#include <gtest/gtest.h>

#include "ads_support.h"
#include "automation/bot.h"
#include "automation/recorder.h"

namespace fizz::test {
namespace {

TEST_F(AdsTest, TheWholeGamePlaysThroughWithAdsOnTheBotClosingEachAd) {
  struct Case {
    const char* why;
    float fillRate;
    float loadSeconds;
    int closedAtLeast;
  };
  const Case cases[] = {
      {"every load fills", 1, 0.5f, 3},
      {"half the loads fill, slowly", 0.5f, 1.5f, 0},
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    AdNetworkConfig cfg;
    cfg.fillRate = c.fillRate;
    cfg.loadSeconds = c.loadSeconds;
    net().configure(cfg);
    load("Main Menu");
    Session session(e());
    BotOptions o;
    std::vector<std::string> lines;
    o.print = [&](const std::string& l) { lines.push_back(l); };
    Bot bot(session, o);
    const Bot::Result result = bot.run();
    EXPECT_EQ(result, Bot::Result::Finished) << c.why << ": " << bot.reason();
    int closed = 0;
    for (auto& l : lines) closed += l.find("closed the interstitial ad") != std::string::npos;
    EXPECT_GE(closed, c.closedAtLeast) << c.why;
    EXPECT_EQ(net().showing(), "") << c.why;
    EXPECT_FALSE(net().soundPaused()) << c.why;
  }
}

}  // namespace
}  // namespace fizz::test
