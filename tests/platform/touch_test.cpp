// Touches: the body rule, same-frame delivery, switching colliders off and
// on, destroying inside a handler, falling bodies and refused shapes.
#include <gtest/gtest.h>

#include "engine/collider.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "motion/physics.h"
#include "support/probe.h"

namespace fizz::test {
namespace {

// Steps engines holding overlapping or separate box colliders and checks which touches the probes
// write to the journal. box() tags an object's probe with its name, so an entry such as
// "A.touch(B)" tells both sides of a contact. The journal is reached without an engine and
// outlasts a step, so it is cleared where just the next step's entries count. Positions, scales
// and enabled flags are changed between steps and judged in the step that follows.
class TouchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    registerProbe();
    journal().clear();
  }
  SceneObject& box(const std::string& name, Vec3 pos, bool trigger, bool body) {
    auto& o = engine.createObject(name);
    o.transform().setLocalPosition(pos);
    o.add<BoxCollider>()->isTrigger = trigger;
    // Without gravity the body stays where the test put it, so an overlap depends on the given
    // positions alone.
    if (body) o.add<Body>()->gravityScale = 0;
    o.add<Probe>()->tag = name;
    return o;
  }
  std::vector<std::string> touches() { return entries(".touch"); }
  Engine engine;
};

TEST_F(TouchTest, NeedsATriggerAndABody) {
  struct Case {
    bool triggerA, bodyA, triggerB, bodyB, touches;
    const char* why;
  } cases[] = {
      {true, false, false, true, true, "trigger meets body"},
      {true, true, false, false, true, "trigger with body meets plain collider"},
      {true, false, true, false, false, "two dragged triggers, no body"},
      {false, true, false, true, false, "no trigger"},
  };
  for (const Case& c : cases) {
    // A new engine per row keeps the previous pair from touching the new one. The journal is not
    // part of that engine and has to be cleared separately.
    Engine e;
    journal().clear();
    auto make = [&](const std::string& n, bool trig, bool body) {
      auto& o = e.createObject(n);
      o.add<BoxCollider>()->isTrigger = trig;
      if (body) o.add<Body>()->gravityScale = 0;
      o.add<Probe>()->tag = n;
    };
    make("A", c.triggerA, c.bodyA);
    make("B", c.triggerB, c.bodyB);
    e.step(0.016f);
    // One contact is journalled from both sides, hence 2 entries rather than 1.
    EXPECT_EQ(entries(".touch").size(), c.touches ? 2u : 0u) << c.why;
  }
}

TEST_F(TouchTest, BothSidesInTheSameFrameOnceWhileOverlapping) {
  auto& a = box("A", {5, 0, 0}, true, false);
  box("B", {0, 0, 0}, false, true);
  engine.step(0.016f);
  EXPECT_TRUE(touches().empty());
  // At x 5 the unit boxes are far apart. At x 0.5 this one spans 0 to 1 and overlaps B, which
  // spans -0.5 to 0.5.
  a.transform().setLocalPosition({0.5f, 0, 0});  // moved by a frame handler or a drag
  journal().clear();
  engine.step(0.016f);
  // Touch comes after input and before frame handlers.
  EXPECT_EQ(entries(), (std::vector<std::string>{"A.touch(B)", "B.touch(A)", "A.frame", "B.frame", "A.late", "B.late"}));
  journal().clear();
  engine.step(0.016f);
  EXPECT_TRUE(touches().empty()) << "no repeat while still overlapping";
}

TEST_F(TouchTest, SwitchingAColliderOffAndOnTouchesAgain) {
  auto& a = box("A", {0, 0, 0}, true, false);
  box("B", {0, 0, 0}, false, true);
  engine.step(0.016f);
  EXPECT_EQ(touches().size(), 2u);
  a.get<BoxCollider>()->setEnabled(false);
  // This step runs with the collider off, so the pair goes through a frame without contact before
  // the collider returns.
  engine.step(0.016f);
  a.get<BoxCollider>()->setEnabled(true);
  journal().clear();
  engine.step(0.016f);
  EXPECT_EQ(touches().size(), 2u);
  // Hiding and showing the object does the same.
  a.setActive(false);
  engine.step(0.016f);
  a.setActive(true);
  journal().clear();
  engine.step(0.016f);
  EXPECT_EQ(touches().size(), 2u);
}

TEST_F(TouchTest, DestroyingAnObjectInsideATouchHandlerIsSafe) {
  auto& a = box("A", {0, 0, 0}, true, false);
  auto& b = box("B", {0, 0, 0}, false, true);
  box("C", {0.2f, 0, 0}, false, true);
  // C overlaps A as well, so A has a second contact in this step when the handler destroys it.
  a.get<Probe>()->onTouch = [&](Probe&, Collider& other) {
    if (other.object().name() == "B") engine.destroy(b);
    engine.destroy(a);
  };
  engine.step(0.016f);
  // A's first touch destroys A: its later touch is not delivered; B gets its own.
  EXPECT_EQ(touches(), (std::vector<std::string>{"A.touch(B)"}));
  engine.step(0.016f);
  EXPECT_EQ(engine.findPath("A"), nullptr);
  EXPECT_EQ(engine.findPath("B"), nullptr);
}

TEST_F(TouchTest, BodyWithGravityFallsAndWritesItsPosition) {
  auto& o = engine.createObject("Cap");
  o.transform().setLocalPosition({0, 2, 0});
  o.add<Body>()->gravityScale = 0.5f;
  // Sixty steps make one second. Stepping instead of integrating exactly shifts the drop by about
  // 4.905 / 120 = 0.04, well inside the tolerance of 0.15.
  for (int i = 0; i < 60; ++i) engine.step(1.0f / 60);
  // About half of g over one second: y = 2 - 0.5 * 0.5 * 9.81 * 1^2 (explicit Euler is a little ahead).
  EXPECT_NEAR(o.transform().position().y, 2 - 0.25f * Physics::kGravity, 0.15f);
  auto& still = engine.createObject("Template");
  still.transform().setLocalPosition({0, 2, 0});
  still.add<Body>()->gravityScale = 0;
  engine.step(1.0f / 60);
  // Compared exactly, because a body with no gravity must not drift even by a rounding error.
  EXPECT_EQ(still.transform().position().y, 2);
}

TEST_F(TouchTest, DegenerateShapesAreRefusedWithAMessage) {
  auto& a = box("A", {0, 0, 0}, true, false);
  box("B", {0, 0, 0}, false, true);
  a.transform().setLocalScale({0, 1, 1});
  // Takes out what was logged before, so the search below sees the messages of this step.
  Log::take();
  engine.step(0.016f);
  EXPECT_TRUE(touches().empty());
  bool reported = false;
  for (auto& l : Log::take()) reported |= l.text.find("\"A\"") != std::string::npos;
  EXPECT_TRUE(reported);
  a.transform().setLocalPosition({std::numeric_limits<float>::infinity(), 0, 0});
  // With the scale back to normal, the infinite position is the one reason left for having no
  // touch.
  a.transform().setLocalScale({1, 1, 1});
  engine.step(0.016f);
  EXPECT_TRUE(touches().empty());
}

TEST_F(TouchTest, RotatedBoxesOverlapByTheirRealShape) {
  auto& a = box("A", {0, 0, 0}, true, false);
  auto& b = box("B", {0, 0.75f, 0}, false, true);
  b.get<BoxCollider>()->size = {0.2f, 0.2f};  // bottom edge at y 0.65
  engine.step(0.016f);
  EXPECT_TRUE(touches().empty()) << "above the unit square's top edge (0.5)";
  // The half diagonal is 0.5 * 1.414 = 0.707, and the corner points straight up at x 0, under the
  // middle of B, so it passes B's bottom edge by about 0.057.
  a.transform().setLocalEulerAngles({0, 0, 45});
  engine.step(0.016f);
  EXPECT_EQ(touches().size(), 2u) << "the rotated corner reaches up to 0.707";
}

}  // namespace
}  // namespace fizz::test
