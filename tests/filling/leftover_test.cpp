// Leaving "bottleFilling" at any step with the back key and coming back
// never leaves it stuck: the layout puts the kept rack back, the machine's
// working state belongs to the scene, and the cap flags carried over on
// purpose only shorten the capping.
#include "automation/bot.h"
#include "automation/recorder.h"
#include "filling/Cap1.h"
#include "filling/filling_support.h"
#include "processing/VanillaSelect.h"

namespace fizz::test {
namespace {

class FillingLeftovers : public FillingTest {
 protected:
  // Plays the station from its start with the bot; true once it is complete.
  bool playToTheEnd(std::string& why) {
    Session s(e());
    if (std::string err = s.apply({{"op", "loadNow"}, {"scene", "bottleFilling"}}); !err.empty()) {
      why = err;
      return false;
    }
    BotOptions o;
    o.until = "LevelSelection";
    o.stuckSeconds = 30;
    Bot bot(s, o);
    const bool reached = bot.run() == Bot::Result::Reached;
    why = bot.reason();
    return reached && states::packing1;
  }
};

TEST_F(FillingLeftovers, LeavingAtAnyStepAndComingBackStillEndsTheStation) {
  struct Moment {
    const char* step;
    int cycles;     // finished before the press that is left
    float seconds;  // after that press (negative: no press)
  } moments[] = {
      {"the head going down", 0, 0.5f},     {"the first pour", 0, 2.0f},          {"the head going up", 0, 4.5f},
      {"the rack moving on", 1, 5.5f},      {"the wait before the pan", 2, 6.5f}, {"the pan to capping", 2, 7.5f},
      {"capping, a cap in the air", 3, -1},
  };
  for (const Moment& m : moments) {
    SCOPED_TRACE(m.step);
    ScriptRegistry::instance().resetAllState();
    VanillaSelect::vanilaSelected = true;
    openWithRack();
    for (int c = 0; c < m.cycles; ++c) cycle();
    if (m.seconds >= 0) {
      tapHint("Filler Head");
      seconds(m.seconds);
    } else {
      seconds(2.1f);
      ASSERT_TRUE(waitUnderDispenser(0));
      tap(kDispenser);
      frames(6);
      ASSERT_EQ(liveCopies(), 1);
    }
    e().input().backKey();
    frames(2);
    ASSERT_EQ(e().sceneName(), "LevelSelection");
    std::string why;
    EXPECT_TRUE(playToTheEnd(why)) << why;
    for (int n = 1; n <= 12; ++n) EXPECT_NEAR(liquid(3, n).size.y, 2.576f, 1e-4) << "cola bottle " << n;
    e().resetProcess();
  }
}

TEST_F(FillingLeftovers, TheCapLockOfTheShopIsClearedOnEntry) {
  keepRack();
  Cap1::triggerdisable = true;  // as the shop's layout leaves it
  std::string why;
  EXPECT_TRUE(playToTheEnd(why)) << why;
}

}  // namespace
}  // namespace fizz::test
