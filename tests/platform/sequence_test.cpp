// Sequences: steps in order, a step waiting for the tween it names while
// others run beside it, actions running straight on, waits, and the story
// ending with its owner (object or component) or with the waited tween.
#include "engine/sequence.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "support/probe.h"

namespace fizz::test {
namespace {

class SequenceTest : public ::testing::Test {
 protected:
  // Frames of 0.25 s (exact in binary) through the engine's whole frame.
  void run(float seconds) {
    for (float t = 0; t < seconds - 1e-6f; t += 0.25f) engine.step(0.25f);
  }
  float x(SceneObject& o) { return o.transform().position().x; }

  Engine engine;
  SceneObject& owner = engine.createObject("Owner");
  SceneObject& other = engine.createObject("Other");
  std::vector<std::string> story;
};

TEST_F(SequenceTest, StepsRunInOrderEachAfterTheTweenItWaitsFor) {
  TweenEngine& tw = engine.tweens();
  Sequence(owner)
      .then([&] {
        story.push_back("a");
        tw.moveAxis(other, Axis::X, 5, 2.0f);  // runs beside, not waited for
        return tw.moveAxis(owner, Axis::X, 1, 1.0f);
      })
      .then([&] { story.push_back("b"); })  // an action: the next step follows at once
      .then([&] {
        story.push_back("c");
        return tw.moveAxis(owner, Axis::X, 2, 1.0f);
      })
      .then([&] { story.push_back("d"); })
      .start();
  EXPECT_EQ(story, (std::vector<std::string>{"a"})) << "the first step runs at once";
  run(1.0f);
  EXPECT_EQ(story, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_NEAR(x(owner), 1, 1e-5);
  EXPECT_LT(x(other), 5) << "the tween beside goes on";
  run(1.0f);
  EXPECT_EQ(story, (std::vector<std::string>{"a", "b", "c", "d"}));
  EXPECT_NEAR(x(owner), 2, 1e-5);
  EXPECT_NEAR(x(other), 5, 1e-5);
}

TEST_F(SequenceTest, WaitKeepsTheTimeWithoutMovingTheOwner) {
  owner.transform().setPosition({3, 4, 0});
  Sequence(owner).wait(1.0f).then([&] { story.push_back("after"); }).start();
  run(0.75f);
  EXPECT_TRUE(story.empty());
  owner.transform().setPosition({7, 4, 0});  // moved by someone else meanwhile
  run(0.5f);
  EXPECT_EQ(story, (std::vector<std::string>{"after"}));
  EXPECT_NEAR(x(owner), 7, 1e-6);
}

TEST_F(SequenceTest, StoryEndsWithItsOwner) {
  struct Case {
    const char* what;
    bool componentOwner;
    bool destroyObject;
  };
  for (const Case& c : {Case{"owner object destroyed", false, true}, Case{"owner script removed", true, false},
                        Case{"script's object destroyed", true, true}}) {
    Engine e;
    SceneObject& o = e.createObject("O");
    SceneObject& target = e.createObject("T");  // the waited tween is not on the owner
    Probe* script = o.add<Probe>();
    std::vector<std::string> seen;
    auto seq = c.componentOwner ? Sequence(*script) : Sequence(o);
    seq.then([&] { return e.tweens().moveAxis(target, Axis::X, 1, 1.0f); })
        .then([&] { seen.push_back("next"); })
        .start();
    e.step(0.5f);
    if (c.destroyObject)
      e.destroy(o);
    else
      e.destroy(*script);
    e.step(0.25f);  // removed at the end of this frame
    e.step(1.0f);
    EXPECT_TRUE(seen.empty()) << c.what;
  }
}

TEST_F(SequenceTest, WaitedTweenThatDiesEndsTheStory) {
  Sequence(owner)
      .then([&] { return engine.tweens().moveAxis(other, Axis::X, 1, 1.0f); })
      .then([&] { story.push_back("next"); })
      .start();
  run(0.5f);
  engine.destroy(other);
  run(1.0f);
  EXPECT_TRUE(story.empty());
}

TEST_F(SequenceTest, EmptyTweenGoesStraightOn) {
  Sequence(owner).then([] { return Tween(); }).then([&] { story.push_back("on"); }).start();
  EXPECT_EQ(story, (std::vector<std::string>{"on"}));
}

TEST_F(SequenceTest, AStoryGivesBackItsRecordAndItsCapturesHoweverItEnds) {
  // The captures go with the record: a shared count shows them released.
  struct Case {
    const char* ending;
    bool destroyOther;  // the waited tween's target goes
    bool destroyOwner;
  };
  const Case cases[] = {
      {"it runs to its end", false, false},
      {"its waited tween dies with its target", true, false},
      {"its owner is destroyed while it waits", false, true},
  };
  for (const Case& c : cases) {
    SceneObject& owner2 = engine.createObject("Owner2");
    SceneObject& other2 = engine.createObject("Other2");
    const std::size_t before = Sequence::inUse();
    auto held = std::make_shared<int>(0);
    Sequence(owner2)
        .then([&, held] { return engine.tweens().moveAxis(other2, Axis::X, 1, 1.0f); })
        .wait(0.25f)
        .then([held] { ++*held; })
        .start();
    EXPECT_EQ(Sequence::inUse(), before + 1) << c.ending;
    run(0.5f);
    if (c.destroyOther) engine.destroy(other2);
    if (c.destroyOwner) engine.destroy(owner2);
    run(1.5f);
    EXPECT_EQ(*held, c.destroyOther || c.destroyOwner ? 0 : 1) << c.ending;
    EXPECT_EQ(Sequence::inUse(), before) << c.ending;
    EXPECT_EQ(held.use_count(), 1) << c.ending << ": the steps' captures are released";
    if (!c.destroyOther) engine.destroy(other2);
    if (!c.destroyOwner) engine.destroy(owner2);
    run(0.25f);
  }
}

}  // namespace
}  // namespace fizz::test
