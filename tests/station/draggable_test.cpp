// The draggable piece on its own: a toy carried object under a camera,
// each way of following (plain, with a grab offset, at a fixed height),
// the sprites raised and restored, the way back, the carry hint, and what
// a block stops.
#include "station/draggable.h"

#include "engine/camera.h"
#include "support/station_fixture.h"

namespace fizz::test {
namespace {

class DragToy : public station::Draggable {
  FIZZ_SCRIPT(DragToy)
 public:
  static inline station::DragRules nextRules;  // the rules the next toy is made with
  bool blocked = false;
  int releases = 0;

  DragToy() : Draggable(nextRules) {}
  static void describe(ClassBuilder<DragToy>& c) { describeDrag(c); }

 protected:
  bool dragBlocked() const override { return blocked; }
  void released() override { ++releases; }
};

class DraggableTest : public StationTest {
 protected:
  // A camera and a 1 x 1 toy with a sprite at (1, 1), started.
  DragToy& makeToy(station::DragRules rules) {
    ScriptRegistry::instance().add<DragToy>();
    auto& cam = e().createObject("Main Camera");
    cam.transform().setLocalPosition({0, 0, -10});
    cam.add<Camera>();
    SceneObject& toy = e().createObject("Toy");
    toy.transform().setPosition({1, 1, 0});
    toy.add<BoxCollider>()->size = {1, 1};
    toy.add<Sprite>()->sortingOrder = 3;
    DragToy::nextRules = rules;
    DragToy* d = toy.add<DragToy>();
    frames(1);
    return *d;
  }
  Vec2 at() { return pos("Toy"); }
  int order() { return sprite("Toy").sortingOrder; }
};

TEST_F(DraggableTest, FollowsRaisesAndGoesBackOnRelease) {
  DragToy& toy = makeToy({});
  EXPECT_NEAR(toy.objectInitialPosition.x, 1, 1e-6);
  press({1.2f, 1.1f});
  EXPECT_EQ(order(), 13);
  moveTo({2, 0.5f});
  EXPECT_NEAR(at().x, 2, 1e-4);
  EXPECT_NEAR(at().y, 0.5f, 1e-4);
  release();
  EXPECT_EQ(order(), 3);
  EXPECT_NEAR(at().x, 1, 1e-6);
  EXPECT_EQ(toy.releases, 1);
}

TEST_F(DraggableTest, EachWayOfFollowing) {
  struct Case {
    const char* what;
    station::DragRules rules;
    Vec2 expected;  // after a press at (1.3, 0.8) and a move to (2, 2)
  };
  const Case cases[] = {
      {"the pointer itself", {}, {2, 2}},
      {"keeping the grab offset", {.grabOffset = true}, {1.7f, 2.2f}},
      {"sideways at a fixed height", {.height = 1.5f}, {2, 1.5f}},
      {"sideways with the offset", {.grabOffset = true, .height = 1.5f}, {1.7f, 1.5f}},
  };
  for (const Case& c : cases) {
    SetUp();
    makeToy(c.rules);
    press({1.3f, 0.8f});
    moveTo({2, 2});
    EXPECT_NEAR(at().x, c.expected.x, 1e-4) << c.what;
    EXPECT_NEAR(at().y, c.expected.y, 1e-4) << c.what;
    TearDown();
  }
}

TEST_F(DraggableTest, CarryHintIsPointedOnEveryStep) {
  const station::HintSpot target{{4, 1}, 130, {4, 0.9f}};
  makeToy({.carryHint = target});
  press({1, 1});
  for (Vec2 p : {Vec2{1.5f, 1}, Vec2{2, 1}}) {
    Indicator::hideTheHint();
    moveTo(p);
    expectHint(target, "placed again on every drag step");
  }
}

TEST_F(DraggableTest, BlockStopsFollowingAndTheWayBackButNotThePressOrTheHook) {
  DragToy& toy = makeToy({.carryHint = station::HintSpot{{4, 1}, 0, {4, 1}}});
  toy.blocked = true;
  press({1, 1});
  EXPECT_EQ(order(), 13) << "raised even while blocked";
  moveTo({2, 2});
  EXPECT_NEAR(at().x, 1, 1e-6);
  EXPECT_FALSE(hintShown());
  release();
  EXPECT_EQ(order(), 13) << "a blocked release leaves the sprites as they are";
  EXPECT_EQ(toy.releases, 1);
}

TEST_F(DraggableTest, NoRaiseAndNoWayBackWhenTheRulesSaySo) {
  makeToy({.raise = false, .backOnRelease = false});
  press({1, 1});
  EXPECT_EQ(order(), 3);
  moveTo({2, 2});
  release();
  EXPECT_NEAR(at().x, 2, 1e-4) << "left where it was dropped";
}

}  // namespace
}  // namespace fizz::test
