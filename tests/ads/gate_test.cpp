// The parent gate before the store page and before the privacy and consent
// answers are opened again: the guarded action happens only once it is
// passed, cancelling changes nothing, typed digits count as the keys showing
// them, and neither random taps nor the bot get through it.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "ads/ConcentAndPolicy.h"
#include "ads/ParentGate.h"
#include "ads/RateUsScript.h"
#include "ads_support.h"
#include "automation/bot.h"
#include "automation/driver.h"
#include "automation/recorder.h"
#include "automation/state_hash.h"
#include "engine/random.h"
#include "engine/ui.h"

namespace fizz::test {
namespace {

// Drives the parent gate in the menu scene with taps, the back key and typed digits, and reads the
// outcome from the stored settings, the opened links, the time scale and the callbacks given to
// ParentGate::ask. The fixture adds to MenuTest a way to bring up the pop-up that leads to the
// gate, a typist and a source of digits that are sure to be wrong first keys. A wrong key replaces
// the task, so code() has to be read again after one. Tests with several cases or seeds call
// TearDown and SetUp for each pass, so that nothing stored or opened carries over.
class Gate : public MenuTest {
 public:
  // Opens the rate-us pop-up (the 5th start of the menu).
  void rateUsShown() {
    // The pop-up depends on how many times the menu was started, so call this on a fresh fixture:
    // a menu() earlier in the same test would shift the count.
    for (int i = 0; i < 5; ++i) menu();
    seconds(0.6f);
    ASSERT_TRUE(need("Prompts/Rate Us Pop Up").activeInHierarchy());
  }
  // Types digits on the keyboard, one a frame.
  void type(const std::vector<int>& digits) {
    for (int d : digits) {
      e().input().digitKey(d);
      // The step after each digit lets the gate handle it before the next arrives. Four digits
      // therefore take 4/60 s of game time, short enough for a test to type a whole code inside
      // the wait after a wrong key.
      e().step(1.0f / 60);
    }
  }
  // The remainder plus 1 stays within 1 to 9 and differs from the first digit: 3 gives 4, 8 gives
  // 9, and 9 wraps round to 1.
  int notFirst() { return gate().code()[0] % 9 + 1; }  // a digit on the keypad but not the code's first
  std::string progress() { return need("Prompts/Parent Gate/Card/Progress").get<UiText>()->text; }
};

// Looks at the link, the stored rating and the time scale on both sides of answer(), so an action
// that ran as soon as the gate opened would fail the first half.
TEST_F(Gate, TheStoreOpensAndTheRatingIsStoredOnlyOnceTheGateIsPassed) {
  rateUsShown();
  click("Prompts/Rate Us Pop Up/Rate");
  EXPECT_TRUE(live("Prompts/Parent Gate"));
  EXPECT_TRUE(services().opened.empty());
  EXPECT_FALSE(settings().hasKey("IsWeRated"));
  EXPECT_EQ(e().time().timeScale, 0);
  answer();
  EXPECT_FALSE(live("Prompts/Parent Gate"));
  EXPECT_EQ(settings().getInt("IsWeRated"), 1);
  ASSERT_EQ(services().opened.size(), 1u);
  EXPECT_EQ(e().time().timeScale, 1);
}

// Every way out of the gate has to meet the same expectations, so a new way to cancel needs just
// one more entry in the table.
TEST_F(Gate, CancellingChangesNothingAndReturnsToWhereThePlayerWas) {
  struct Case {
    const char* why;
    std::function<void(Gate&)> cancel;
  };
  const Case cases[] = {
      {"the cross", [](Gate& t) { t.click("Prompts/Parent Gate/Card/Cancel"); }},
      {"the back key",
       [](Gate& t) {
         t.e().input().backKey();
         // The key is handled in a step, so frames have to pass before the result can be read.
         t.frames(2);
         EXPECT_FALSE(t.live("Prompts/Exit Pop Up")) << "the key cancels the gate, it opens no exit pop-up";
       }},
      {"three wrong tries",
       [](Gate& t) {
         // The code is read anew in each pass because the wrong key before it started a new task.
         // The wait has to run out as well, since a key pressed during it is ignored and would not
         // count as a try.
         for (int i = 0; i < ParentGate::kTries; ++i) {
           const int wrong = t.gate().code()[0] % 9 + 1;  // any digit but the first of the code
           // keyOf gives a position counted from 0, while the key objects are numbered from 1,
           // hence the added 1.
           t.click("Prompts/Parent Gate/Card/Key " + std::to_string(t.gate().keyOf(wrong) + 1));
           t.seconds(ParentGate::kWrongWait + 0.1f);
         }
       }},
  };
  for (const Case& c : cases) {
    // A fresh fixture for each way out: rateUsShown counts menu starts from the beginning, and a
    // rating or link left by one case would spoil the checks of the next.
    TearDown();
    SetUp();
    rateUsShown();
    click("Prompts/Rate Us Pop Up/Rate");
    c.cancel(*this);
    EXPECT_FALSE(live("Prompts/Parent Gate")) << c.why;
    EXPECT_TRUE(live("Prompts/Rate Us Pop Up")) << c.why << ": the pop-up is still there";
    EXPECT_EQ(e().time().timeScale, 0) << c.why << ": as it was under the pop-up";
    EXPECT_FALSE(settings().hasKey("IsWeRated")) << c.why;
    EXPECT_TRUE(services().opened.empty()) << c.why;
  }
}

// Here the gate opens over a running game, so cancelling has to bring the time scale back to 1.
// Over the rate-us pop-up the same cancel leaves it at 0: the gate returns to the scale it found.
TEST_F(Gate, ThePrivacyAndConsentAnswersOpenAgainOnlyThroughTheGate) {
  menu();
  click("Prompts/Privacy Panel/Card/Okay");
  seconds(1.5f);
  // Copied after Okay and the wait, so that what the first closing of the panel stores is part of
  // the baseline and the comparison below sees just the effect of the gate.
  const auto prefs = settings().all();
  click("Prompts/Privacy Button");
  EXPECT_TRUE(live("Prompts/Parent Gate"));
  EXPECT_FALSE(live("Prompts/Privacy Panel"));
  EXPECT_FALSE(net().bannerShown()) << "no banner over the gate";
  EXPECT_EQ(e().time().timeScale, 0);
  click("Prompts/Parent Gate/Card/Cancel");
  EXPECT_FALSE(live("Prompts/Privacy Panel"));
  EXPECT_TRUE(net().bannerShown()) << "cancelled: the banner is back";
  EXPECT_EQ(e().time().timeScale, 1) << "time runs again";
  EXPECT_EQ(settings().all(), prefs);

  click("Prompts/Privacy Button");
  answer();
  EXPECT_TRUE(live("Prompts/Privacy Panel"));
  EXPECT_TRUE(live("Prompts/Privacy Panel/Card/Consent Panel"));
  click("Prompts/Privacy Panel/Card/Consent Panel/Decline");
  EXPECT_EQ(settings().getInt("ConsentSet"), 0);
}

// The second click is the right first key of the old task. If the wait did not swallow it, it
// would count as a key of some task and the progress text would no longer be the three dots.
TEST_F(Gate, AWrongKeyStartsANewTaskAfterAWaitThatIgnoresKeys) {
  menu();
  ASSERT_TRUE(ParentGate::ask([] {}));
  const std::vector<int> first = gate().code();
  const int wrong = first[0] % 9 + 1;
  click("Prompts/Parent Gate/Card/Key " + std::to_string(gate().keyOf(wrong) + 1));
  click("Prompts/Parent Gate/Card/Key " + std::to_string(gate().keyOf(first[0]) + 1));  // ignored while waiting
  EXPECT_EQ(need("Prompts/Parent Gate/Card/Progress").get<UiText>()->text, "...");
  seconds(ParentGate::kWrongWait + 0.1f);
  EXPECT_TRUE(gate().isOpen());
  answer();  // the new task
  EXPECT_FALSE(gate().isOpen());
}

TEST_F(Gate, ATapOnTheCardBesideTheKeysIsAWrongKey) {
  menu();
  ASSERT_TRUE(ParentGate::ask([] {}));
  const Rect card = need("Prompts/Parent Gate/Card").get<UiRect>()->canvasRect();
  const Viewport vp = e().viewport();
  const float s = vp.width / kCanvasWidth;
  // Turns a point on the card from canvas units into screen pixels: scale by viewport width over
  // canvas width, then add the viewport's corner. At a scale of 0.5, a canvas x of 200 lands 100
  // pixels right of vp.x. The point lies 8% in from the card's left edge at half its height,
  // beside the keys.
  const Vec2 besideTheKeys{vp.x + (card.x + card.w * 0.08f) * s, vp.y + (card.y + card.h * 0.5f) * s};
  // Stops one try short of the limit, waiting after each so that the next touch counts; the touch
  // after the loop is the one that has to close the gate.
  for (int i = 0; i < ParentGate::kTries - 1; ++i) {
    touch(besideTheKeys);
    EXPECT_TRUE(gate().isOpen()) << "try " << i + 1 << " of " << ParentGate::kTries;
    seconds(ParentGate::kWrongWait + 0.1f);
  }
  touch(besideTheKeys);
  EXPECT_FALSE(gate().isOpen()) << "the last wrong try closes it";
}

TEST_F(Gate, TypedDigitsCountAsTheKeysShowingThem) {
  struct Case {
    const char* why;
    std::function<void(Gate&)> act;
    // Three outcomes follow from the two flags: passed, still open, or neither, which means
    // cancelled. The loop below derives the expected cancel callback from them, so both flags
    // false demands that it ran.
    bool passed, open;
  };
  const Case cases[] = {
      {"the code typed", [](Gate& t) { t.type(t.gate().code()); }, true, false},
      {"two keys tapped, two digits typed",
       [](Gate& t) {
         // A copy, taken while the task stands. Two digits go in by tap and two by keyboard, which
         // shows that both feed the same progress through the four digits.
         const std::vector<int> code = t.gate().code();
         for (int i = 0; i < 2; ++i)
           t.click("Prompts/Parent Gate/Card/Key " +
                   std::to_string(t.gate().keyOf(code[static_cast<std::size_t>(i)]) + 1));
         t.type({code[2], code[3]});
       },
       true, false},
      {"a wrong digit",
       [](Gate& t) {
         t.type({t.notFirst()});
         EXPECT_EQ(t.progress(), "...");
       },
       false, true},
      {"0, which no key shows", [](Gate& t) { t.type({0}); }, false, true},
      {"the code typed during the wait after a wrong digit",
       [](Gate& t) {
         // Copied before the wrong digit, so this is the code of the task that is then replaced,
         // typed while keys are ignored. The gate has to stay open, neither passed nor cancelled.
         const std::vector<int> code = t.gate().code();
         t.type({t.notFirst()});
         t.type(code);
       },
       false, true},
      {"a wrong digit, then the new task typed after the wait",
       [](Gate& t) {
         t.type({t.notFirst()});
         t.seconds(ParentGate::kWrongWait + 0.1f);
         t.type(t.gate().code());
       },
       true, false},
      {"three wrong digits, each after the wait",
       [](Gate& t) {
         for (int i = 0; i < ParentGate::kTries; ++i) {
           t.type({t.notFirst()});
           t.seconds(ParentGate::kWrongWait + 0.1f);
         }
       },
       false, false},
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    menu();
    bool passed = false, cancelled = false;
    ASSERT_TRUE(ParentGate::ask([&] { passed = true; }, [&] { cancelled = true; }));
    c.act(*this);
    EXPECT_EQ(passed, c.passed) << c.why;
    EXPECT_EQ(gate().isOpen(), c.open) << c.why;
    EXPECT_EQ(cancelled, !c.passed && !c.open) << c.why;
  }
}

// Sends all ten digits in each of 60 frames and compares the state hash with that of an equal run
// without them, so a digit that left a trace anywhere in the hashed state would show.
TEST_F(Gate, TypingWithNoGateOpenChangesNothing) {
  auto run = [&](bool typing) {
    TearDown();
    SetUp();
    menu();
    click("Prompts/Privacy Panel/Card/Okay");
    for (int f = 0; f < 60; ++f) {
      if (typing)
        for (int d = 0; d <= 9; ++d) e().input().digitKey(d);
      e().step(1.0f / 60);
    }
    EXPECT_FALSE(gate().isOpen());
    return hashText(stateHash(e()));
  };
  const std::string quiet = run(false);
  EXPECT_EQ(run(true), quiet) << "the same state, hash and all";
}

TEST_F(Gate, ARecordingWithTypedDigitsReplaysToTheSameHashes) {
  const std::string file = ::testing::TempDir() + "gate_typed.jsonl";
  std::vector<std::string> recorded, replayed;
  std::string finalHash;
  {
    DriverOptions o;
    // The replay below hashes at the same interval; with another one the two lists of lines could
    // not match.
    o.hashEvery = 3;
    Driver d(e(), [&](const std::string& l) { recorded.push_back(l); }, o);
    std::string error;
    ASSERT_TRUE(d.session().startRecording(file, error)) << error;
    // The assertion returns from the lambda alone, so after a failed command the test body goes on
    // to the next.
    auto send = [&](const nlohmann::json& cmd) {
      const nlohmann::json r = nlohmann::json::parse(d.handle(cmd.dump()));
      ASSERT_FALSE(r.contains("error")) << cmd.dump() << " -> " << r.dump();
    };
    send({{"cmd", "load"}, {"scene", "Main Menu"}});
    send({{"cmd", "step"}, {"frames", 2}});
    const Vec2 okay = screenOfUi("Prompts/Privacy Panel/Card/Okay");
    send({{"cmd", "tap"}, {"screen", {okay.x, okay.y}}});
    send({{"cmd", "step"}, {"frames", 90}});
    const Vec2 shield = screenOfUi("Prompts/Privacy Button");
    send({{"cmd", "tap"}, {"screen", {shield.x, shield.y}}});
    ASSERT_TRUE(gate().isOpen());
    send({{"cmd", "type"}, {"digits", std::to_string(notFirst())}});  // a wrong try, then the wait
    // These frames have to outlast the wait after the wrong digit, or the code typed next would be
    // ignored. The code is read after them because it belongs to the new task.
    send({{"cmd", "step"}, {"frames", 100}});
    std::string code;
    // Builds the text digit by digit: 3, 1, 4, 2 becomes "3142".
    for (int c : gate().code()) code += static_cast<char>('0' + c);
    send({{"cmd", "type"}, {"digits", code}});
    ASSERT_FALSE(gate().isOpen());
    ASSERT_TRUE(live("Prompts/Privacy Panel")) << "passed: the panel opens again";
    send({{"cmd", "step"}, {"frames", 10}});
    finalHash = nlohmann::json::parse(d.handle(R"({"cmd":"hash"})"))["hash"];
    d.session().stopRecording();
  }
  std::ifstream in(file);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Makes sure the keyboard itself was recorded, so that the replay passes the gate by its digits.
  EXPECT_NE(text.find(R"("input":"digit")"), std::string::npos) << text;

  Session s(e());
  s.setHashEvery(3, [&](const std::string& l) { replayed.push_back(l); });
  std::string error;
  ASSERT_TRUE(s.replay(file, error)) << error;
  EXPECT_EQ(replayed, recorded);
  // The periodic hashes come every third frame; this one compares the very end of both runs,
  // wherever it falls.
  EXPECT_EQ(hashText(stateHash(e())), finalHash);
  EXPECT_TRUE(live("Prompts/Privacy Panel"));
}

TEST_F(Gate, RandomTapsNeverPassIt) {
  for (std::uint64_t seed = 1; seed <= 20; ++seed) {
    TearDown();
    SetUp();
    menu();
    bool passed = false;
    int opened = 0;
    Random r(seed);
    // Each tap takes two steps, so a seed plays 6000 steps, or 100 s of game time. Wrong taps
    // close the gate again and again, and it is reopened at once so that nearly all taps meet an
    // open gate.
    for (int f = 0; f < 3000; ++f) {
      if (!gate().isOpen()) {
        ASSERT_TRUE(ParentGate::ask([&] { passed = true; }));
        ++opened;
      }
      const Vec2 p{r.range(0.0f, 1500.0f), r.range(0.0f, 1000.0f)};
      e().input().pointerDown(p);
      e().step(1.0f / 60);
      e().input().pointerUp(p);
      e().step(1.0f / 60);
    }
    EXPECT_FALSE(passed) << "seed " << seed << ", opened " << opened << " times";
  }
}

TEST_F(Gate, TheBotFollowingTheMenuDoesNotPassIt) {
  rateUsShown();
  click("Prompts/Rate Us Pop Up/Rate");
  ASSERT_TRUE(gate().isOpen());
  Session session(e());
  BotOptions o;
  // The two limits end the run even though the bot gets no further than the gate.
  o.stuckSeconds = 20;
  o.maxSeconds = 40;
  Bot bot(session, o);
  bot.run();
  EXPECT_FALSE(settings().hasKey("IsWeRated"));
  EXPECT_TRUE(services().opened.empty());
}

// A scene without a gate has to refuse: ask returns false and drops the action, rather than
// running it unguarded.
TEST_F(Gate, WithoutAGateInTheSceneTheGuardedActionIsNotDone) {
  load("LevelSelection");
  frames(1);
  bool ran = false;
  EXPECT_FALSE(ParentGate::ask([&] { ran = true; }));
  EXPECT_FALSE(ran);
}

}  // namespace
}  // namespace fizz::test
