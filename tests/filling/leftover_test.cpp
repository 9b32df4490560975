// Leaving "bottleFilling" at any step with the back key and coming back
// never leaves it stuck: the layout puts the kept rack back, the machine's
// working state belongs to the scene, the cap flags are put back with the
// caps, and a replay left half-way gives back the finished bottles.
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

TEST_F(FillingLeftovers, AReplayLeftHalfWayPutsTheFinishedBottlesBack) {
  VanillaSelect::vanilaSelected = true;
  keepRack();
  std::string why;
  ASSERT_TRUE(playToTheEnd(why)) << why;
  auto finished = [&](const char* when) {
    for (int s = 0; s < 3; ++s)
      for (int b = 0; b < 4; ++b) EXPECT_TRUE(cap(s, b).activeSelf()) << when << ": " << kSets[s] << "/" << kBottles[b];
    for (int n = 1; n <= 12; ++n) EXPECT_NEAR(liquid(3, n).size.y, 2.576f, 1e-4) << when << ": cola bottle " << n;
  };
  finished("the first visit");
  openStation();  // the replay empties and uncaps the rack to fill it again
  frames(2);
  ASSERT_FALSE(cap(0, 0).activeSelf());
  ASSERT_NEAR(liquid(3, 1).size.y, 0, 1e-4);
  tapHint("Filler Head");
  seconds(2.0f);  // left in the first pour
  e().input().backKey();
  frames(2);
  ASSERT_EQ(e().sceneName(), "LevelSelection");
  finished("after the replay was left");
}

TEST_F(FillingLeftovers, TheCapLockOfTheShopIsClearedOnEntry) {
  keepRack();
  Cap1::triggerdisable = true;  // as the shop's layout leaves it
  std::string why;
  EXPECT_TRUE(playToTheEnd(why)) << why;
}

}  // namespace
}  // namespace fizz::test
