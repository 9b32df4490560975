// The frame order, the script lifecycle, delayed calls, time and the
// seeded generator, through the public engine API.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/log.h"
#include "support/probe.h"

namespace fizz::test {
namespace {

// The engine is stepped with chosen frame lengths, and probe scripts journal their handler calls
// as tag and handler name, so a test can compare a frame with a list of strings. The journal is
// shared by the whole process: set-up empties it, and tests empty it again to look at later frames
// alone. Tests of time and pauses read engine.time() after a step instead. A destroyed object goes
// at the end of a frame, so its effects are checked over further steps.
class FrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    registerProbe();
    journal().clear();
  }
  Engine engine;
  // Tagged before it is attached, so its awake is journaled under the tag.
  Probe& probe(SceneObject& o, const std::string& tag) {
    auto p = std::make_unique<Probe>();
    p->tag = tag;
    // The object takes ownership here, and the probe stays reachable through the pointer that
    // attach() returns, cast back to its own type.
    return *static_cast<Probe*>(o.attach(std::move(p)));
  }
};

TEST_F(FrameTest, HandlersRunInFrameOrder) {
  auto& a = engine.createObject("A");
  Probe& p = probe(a, "A");
  // A call with delay 0 made in the frame handler still runs in that frame, between the frame and
  // late handlers. The check on the frame count keeps it out of the second step.
  p.onFrame = [](Probe& self) {
    if (self.engine().time().frameCount == 1) self.invoke("bump", 0);
  };
  engine.step(0.016f);
  EXPECT_EQ(entries(), (std::vector<std::string>{"A.awake", "A.start", "A.frame", "A.bump", "A.late"}));
  journal().clear();
  engine.step(0.016f);
  EXPECT_EQ(entries(), (std::vector<std::string>{"A.frame", "A.late"}));
}

TEST_F(FrameTest, FrameHandlersFollowSceneOrderDepthFirst) {
  auto& a = engine.createObject("A");
  auto& a1 = engine.createObject("A1", &a);
  auto& b = engine.createObject("B");
  // Probes are attached in the reverse of the expected order, so the order of attaching cannot
  // produce the right result by chance.
  probe(b, "B");
  probe(a1, "A1");
  probe(a, "A");
  engine.step(0.016f);
  EXPECT_EQ(entries(".frame"), (std::vector<std::string>{"A.frame", "A1.frame", "B.frame"}));
}

TEST_F(FrameTest, AwakeWaitsUntilAHiddenObjectIsFirstShown) {
  auto& a = engine.createObject("A");
  a.setActive(false);
  probe(a, "A");
  engine.step(0.016f);
  EXPECT_TRUE(entries().empty());
  a.setActive(true);
  // Awake runs inside setActive(), before any step, while start waits for the next frame.
  EXPECT_EQ(entries(), (std::vector<std::string>{"A.awake"}));
  engine.step(0.016f);
  EXPECT_EQ(entries(), (std::vector<std::string>{"A.awake", "A.start", "A.frame", "A.late"}));
  // A second showing awakes nothing again.
  a.setActive(false);
  a.setActive(true);
  EXPECT_EQ(entries("awake").size(), 1u);
}

TEST_F(FrameTest, ScriptMadeDuringAFrameStartsBeforeItsFirstFrameHandler) {
  auto& a = engine.createObject("A");
  Probe& p = probe(a, "A");
  // The new script is made before the late handlers of frame 1 run, and still gets no late call in
  // that frame.
  p.onFrame = [this](Probe& self) {
    if (self.engine().time().frameCount == 1) probe(engine.createObject("N"), "N");
  };
  engine.step(0.016f);
  // Made in frame 1: awake at once, nothing else until its start.
  EXPECT_EQ(entries("N."), (std::vector<std::string>{"N.awake"}));
  journal().clear();
  engine.step(0.016f);
  EXPECT_EQ(entries("N."), (std::vector<std::string>{"N.start", "N.frame", "N.late"}));
}

TEST_F(FrameTest, DisabledScriptGetsNoHandlersUntilEnabled) {
  auto& a = engine.createObject("A");
  Probe& p = probe(a, "A");
  // Awake depends on the object being shown, not on the script being enabled, so only start, frame
  // and late are held back.
  p.setEnabled(false);
  engine.step(0.016f);
  EXPECT_EQ(entries(), (std::vector<std::string>{"A.awake"}));
  p.setEnabled(true);
  engine.step(0.016f);
  EXPECT_EQ(entries(), (std::vector<std::string>{"A.awake", "A.start", "A.frame", "A.late"}));
}

TEST_F(FrameTest, RemovedScriptStopsAndAddedScriptStarts) {
  auto& a = engine.createObject("A");
  Probe& p = probe(a, "A");
  engine.step(0.016f);
  a.remove(&p);
  journal().clear();
  engine.step(0.016f);
  EXPECT_TRUE(entries().empty());
  probe(a, "A2");
  engine.step(0.016f);
  EXPECT_EQ(entries(), (std::vector<std::string>{"A2.awake", "A2.start", "A2.frame", "A2.late"}));
}

TEST_F(FrameTest, DelayedCallRunsWhenDueOnScaledTimeAndDiesWithItsObject) {
  auto& a = engine.createObject("A");
  Probe& p = probe(a, "A");
  engine.step(0.1f);
  // Scaled time is 0.1 here, so the call is due at 0.35. The next steps reach 0.2, 0.3 and 0.4,
  // and only the third runs it.
  p.invoke("bump", 0.25f);
  engine.step(0.1f);
  engine.step(0.1f);
  EXPECT_TRUE(entries("bump").empty());
  engine.step(0.1f);
  EXPECT_EQ(entries("bump").size(), 1u);

  // Asked for at 0.4 and due at 0.5, this call would run in the next step, which reaches 0.6, if
  // its object were not destroyed first.
  p.invoke("bump", 0.1f);
  engine.destroy(a);
  engine.step(0.2f);
  engine.step(0.2f);
  EXPECT_EQ(entries("bump").size(), 1u);
}

TEST_F(FrameTest, TimeScaleScalesFrameTime) {
  engine.setTimeScale(0.5f);
  engine.step(0.1f);
  EXPECT_FLOAT_EQ(engine.time().deltaTime, 0.05f);
  EXPECT_FLOAT_EQ(engine.time().unscaledDeltaTime, 0.1f);
  engine.setTimeScale(0);
  engine.step(0.1f);
  EXPECT_FLOAT_EQ(engine.time().deltaTime, 0);
  engine.setTimeScale(-3);  // refused
  // The refused scale leaves 1, not the 0 that was set before it.
  EXPECT_FLOAT_EQ(engine.time().timeScale, 1);
}

// A pause belongs to its holder: it ends when that holder releases it or is
// destroyed, and then the scale set before comes back.
TEST_F(FrameTest, APauseLastsAsLongAsItsHolder) {
  engine.setTimeScale(0.5f);
  auto& a = engine.createObject("A");
  auto& b = engine.createObject("B");
  Probe& pa = probe(a, "A");
  Probe& pb = probe(b, "B");
  engine.holdPause(pa);
  engine.holdPause(pa);  // counts once
  engine.holdPause(pb);
  engine.step(0.1f);
  EXPECT_FLOAT_EQ(engine.time().deltaTime, 0);
  EXPECT_EQ(engine.pauseHolders(), 2u);
  // One release is enough for A, although it asked for the pause twice.
  engine.releasePause(pa);
  engine.step(0.1f);
  EXPECT_FLOAT_EQ(engine.time().deltaTime, 0) << "B still holds it";
  engine.destroy(b);
  engine.step(0.1f);  // B goes at the end of this frame
  engine.step(0.1f);
  EXPECT_EQ(engine.pauseHolders(), 0u);
  // 0.1 seconds at the scale of 0.5 give 0.05, so the pause did not overwrite the scale.
  EXPECT_FLOAT_EQ(engine.time().deltaTime, 0.05f) << "the scale set before the pause";
  engine.setTimeScale(1);
  engine.holdPause(pa);
  engine.setTimeScale(2);  // a scale set during a pause waits for its end
  EXPECT_FLOAT_EQ(engine.time().timeScale, 0);
  engine.releasePause(pa);
  EXPECT_FLOAT_EQ(engine.time().timeScale, 2);
}

TEST_F(FrameTest, UnknownMethodByNameIsReportedAndIgnored) {
  auto& a = engine.createObject("A");
  Probe& p = probe(a, "A");
  // Empties the log, so that the first line read below belongs to callMethod().
  Log::take();
  EXPECT_FALSE(p.callMethod("nope"));
  p.invoke("nope", 0);
  engine.step(0.1f);
  auto lines = Log::take();
  // One report comes from the direct call and one from the delayed call, whose name is found
  // missing without stopping the frame.
  ASSERT_GE(lines.size(), 2u);
  EXPECT_NE(lines[0].text.find("nope"), std::string::npos);
  EXPECT_TRUE(p.callMethod("add", MethodArg{3}));
  EXPECT_EQ(p.count, 3);
  EXPECT_TRUE(p.callMethod("say", MethodArg{std::string("hi")}));
  EXPECT_EQ(entries("say").back(), "A.say(hi)");
}

TEST(RandomTest, SameSeedSameDrawsAndRangeIsHalfOpen) {
  Random a(42), b(42);
  for (int i = 0; i < 1000; ++i) {
    const int x = a.range(0, 3);
    // Each generator is drawn from once per round. An extra draw from either would put the two
    // sequences out of step.
    EXPECT_EQ(x, b.range(0, 3));
    EXPECT_GE(x, 0);
    EXPECT_LT(x, 3);
  }
  EXPECT_EQ(a.range(5, 5), 5);  // empty range gives its start
  // The end is excluded, so -2 is the only value this range can give.
  EXPECT_EQ(a.range(-2, -1), -2);
}

TEST_F(FrameTest, ClassStateResetsForANewProcess) {
  // These are static members that outlive any engine, so they are set away from their defaults by
  // hand to show that resetProcess() puts them back.
  Probe::classCounter = 7;
  Probe::classFlag = true;
  engine.createObject("A");
  engine.resetProcess();
  EXPECT_EQ(Probe::classCounter, 0);
  EXPECT_FALSE(Probe::classFlag);
  EXPECT_TRUE(engine.roots().empty());
}

}  // namespace
}  // namespace fizz::test
