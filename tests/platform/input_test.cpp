// Press, drag and release routing, frame by frame, as the table in
// platform/input.h states it.
#include <gtest/gtest.h>

#include "engine/camera.h"
#include "engine/collider.h"
#include "engine/engine.h"
#include "engine/sprite.h"
#include "engine/ui.h"
#include "support/probe.h"

namespace fizz::test {
namespace {

// Pointer events are handed to the engine's input before a step, and the step turns them into
// press, drag and release calls on the object that was hit. The scene is a camera and object A, a
// one unit box at the origin with a probe that journals its handlers. Set-up steps once and then
// clears the journal, so awake and start are over before a test begins. frameOf() does one round
// of input and step and returns the pointer calls of that frame. The camera test builds engines of
// its own to check the mapping between screen and world.
class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    registerProbe();
    journal().clear();
    auto& cam = engine.createObject("Main Camera");
    cam.transform().setLocalPosition({0, 0, -10});
    cam.add<Camera>();
    a = &engine.createObject("A");
    a->add<BoxCollider>()->size = {1, 1};
    a->add<Probe>()->tag = "A";
    engine.step(0.016f);
    journal().clear();
  }
  // Screen point of a world point (1500 x 1000 window, half-height 3).
  Vec2 screen(float x, float y) {
    // With 166.67 pixels per unit, (0, 0) becomes (750, 500) and (3, 2) becomes about (1250,
    // 833.3).
    const Vec3 s = engine.mainCamera()->worldToScreen({x, y, 0});
    return {s.x, s.y};
  }
  // The probe also journals its frame and late handlers in each step. They are filtered out, so an
  // empty result means that no pointer handler ran.
  std::vector<std::string> frameOf(const std::function<void()>& input) {
    journal().clear();
    input();
    engine.step(0.016f);
    std::vector<std::string> out;
    for (auto& e : entries())
      if (e.find(".press") != std::string::npos || e.find(".drag") != std::string::npos ||
          e.find(".release") != std::string::npos)
        out.push_back(e);
    return out;
  }
  Engine engine;
  SceneObject* a = nullptr;
};

using Calls = std::vector<std::string>;

// The rows build on each other: the pointer state left by one frame is where the next begins, so
// they cannot be reordered.
TEST_F(InputTest, PressDragReleaseFrameByFrame) {
  Input& in = engine.input();
  // Each row: what the pointer does before the frame, what handlers run.
  EXPECT_EQ(frameOf([&] { in.pointerDown(screen(0, 0)); }), (Calls{"A.press"}));
  EXPECT_EQ(frameOf([] {}), (Calls{"A.drag"})) << "held still still drags";
  EXPECT_EQ(frameOf([&] { in.pointerMove(screen(3, 2)); }), (Calls{"A.drag"})) << "dragged off the collider";
  EXPECT_EQ(frameOf([&] { in.pointerUp(screen(3, 2)); }), (Calls{"A.release"})) << "release goes to the pressed";
  EXPECT_EQ(frameOf([] {}), Calls{});
}

// Both events reach the same step. The press is still delivered before the release, and no drag is
// made up between them.
TEST_F(InputTest, DownAndUpInOneFramePressAndReleaseWithoutDrag) {
  Input& in = engine.input();
  EXPECT_EQ(frameOf([&] {
              in.pointerDown(screen(0, 0));
              in.pointerUp(screen(0, 0));
            }),
            (Calls{"A.press", "A.release"}));
}

TEST_F(InputTest, ColliderSwitchedOffMidDragStillGetsDragAndRelease) {
  Input& in = engine.input();
  frameOf([&] { in.pointerDown(screen(0, 0)); });
  // The pressed object is remembered from the press, so drag and release need no further hit on
  // its collider.
  a->get<BoxCollider>()->setEnabled(false);
  EXPECT_EQ(frameOf([] {}), (Calls{"A.drag"}));
  EXPECT_EQ(frameOf([&] { in.pointerUp(screen(0, 0)); }), (Calls{"A.release"}));
  // Switched off, it takes no new press.
  EXPECT_EQ(frameOf([&] { in.pointerDown(screen(0, 0)); }), Calls{});
}

TEST_F(InputTest, DestroyedObjectGetsNothingMore) {
  Input& in = engine.input();
  frameOf([&] { in.pointerDown(screen(0, 0)); });
  // The object is removed during the next step, so the fixture's pointer to it must not be used
  // after that.
  engine.destroy(*a);
  EXPECT_EQ(frameOf([] {}), Calls{}) << "destroyed this frame: no drag";
  EXPECT_EQ(frameOf([&] { in.pointerUp(screen(0, 0)); }), Calls{});
}

TEST_F(InputTest, PressOverNothingAndSecondPointerAreIgnored) {
  Input& in = engine.input();
  EXPECT_EQ(frameOf([&] { in.pointerDown(screen(2, 2)); }), Calls{});
  EXPECT_EQ(frameOf([&] { in.pointerMove(screen(0, 0)); }), Calls{}) << "moving onto it is not a press";
  // The pointer that went down over nothing is still down and counts as the one pointer. Only the
  // release below frees the way for a new press.
  EXPECT_EQ(frameOf([&] { in.pointerDown(screen(0, 0)); }), Calls{}) << "one pointer only";
  frameOf([&] { in.pointerUp(screen(0, 0)); });
  EXPECT_EQ(frameOf([&] { in.pointerDown(screen(0, 0)); }), (Calls{"A.press"}));
}

TEST_F(InputTest, HiddenObjectIsNotPressed) {
  a->setActive(false);
  EXPECT_EQ(frameOf([&] { engine.input().pointerDown(screen(0, 0)); }), Calls{});
}

TEST_F(InputTest, NearestByZThenHighestSpriteThenLaterInSceneOrder) {
  auto& b = engine.createObject("B");
  // The size is left at its default, which has to cover the centre for B to compete with A.
  b.add<BoxCollider>();
  b.add<Probe>()->tag = "B";
  engine.step(0.016f);
  Input& in = engine.input();
  // Releases in a frame of its own, so each use starts with the pointer up, and returns only what
  // the press frame called.
  auto pressAt = [&] {
    auto calls = frameOf([&] { in.pointerDown(screen(0, 0)); });
    frameOf([&] { in.pointerUp(screen(0, 0)); });
    return calls;
  };
  EXPECT_EQ(pressAt(), (Calls{"B.press"})) << "same z, no sprites: later in scene order";
  a->add<Sprite>()->sortingOrder = 5;
  EXPECT_EQ(pressAt(), (Calls{"A.press"})) << "higher sprite order";
  // A is now 11 units from the camera and B 10. A still has the higher sprite order, so distance
  // must be compared before it.
  a->transform().setLocalPosition({0, 0, 1});
  EXPECT_EQ(pressAt(), (Calls{"B.press"})) << "nearer the camera wins first";
}

TEST_F(InputTest, UiImageThatCatchesTouchesTakesThePressFirst) {
  auto& canvas = engine.createObject("Canvas");
  canvas.add<Canvas>();
  auto& img = engine.createObject("Panel", &canvas);
  auto* rect = img.add<UiRect>();
  // The panel spans 200 units to each side of the centre, which is also where A's box lies.
  rect->size = {400, 400};  // centred on the canvas, over A
  auto* image = img.add<UiImage>();
  auto* button = img.add<UiButton>();
  // The click is sent to A's probe, with script and method found by name, so it shows in the count
  // and not as a press.
  button->target = a;
  button->script = "Probe";
  button->method = "add";
  button->arg = 4;
  Input& in = engine.input();
  EXPECT_EQ(frameOf([&] { in.pointerDown(screen(0, 0)); }), Calls{});
  EXPECT_EQ(frameOf([&] { in.pointerUp(screen(0, 0)); }), Calls{});
  // Press and release both landed on the panel, which makes one click: the count goes from 0 to 4.
  EXPECT_EQ(a->get<Probe>()->count, 4) << "the button clicked";
  // The button is still there, but with an image that lets touches through the press reaches A
  // behind it.
  image->catchesTouches = false;
  EXPECT_EQ(frameOf([&] { in.pointerDown(screen(0, 0)); }), (Calls{"A.press"}));
}

TEST_F(InputTest, BackKeyIsDownForOneFrame) {
  engine.input().backKey();
  engine.step(0.016f);
  // A key press given before the step is seen for that whole frame and dropped by the next one.
  EXPECT_TRUE(engine.input().backKeyDown());
  engine.step(0.016f);
  EXPECT_FALSE(engine.input().backKeyDown());
}

TEST(CameraTest, ScreenWorldRoundTripAcrossWindowShapes) {
  // The view keeps a 3:2 shape and is centred. A 3000 x 1000 window fits 1500 x 1000 with bars of
  // 750, and a 1000 x 1000 window fits 1000 x 666.67 with bars of 166.67.
  struct Case {
    Vec2 window;
    Viewport expected;
  } cases[] = {
      {{1500, 1000}, {0, 0, 1500, 1000}},   // exact 3:2
      {{3000, 1000}, {750, 0, 1500, 1000}},  // wide: bars left and right
      {{1000, 1000}, {0, 166.66667f, 1000, 666.66667f}},  // square: bars top and bottom
      {{800, 1600}, {0, 533.3333f, 800, 533.3333f}},      // tall phone
  };
  for (const Case& c : cases) {
    Engine e;
    e.setWindowSize(c.window);
    auto& camObj = e.createObject("Main Camera");
    camObj.transform().setLocalPosition({2, -1, -10});
    Camera* cam = camObj.add<Camera>();
    const Viewport v = cam->viewport();
    EXPECT_NEAR(v.x, c.expected.x, 0.01f);
    EXPECT_NEAR(v.y, c.expected.y, 0.01f);
    EXPECT_NEAR(v.width, c.expected.width, 0.01f);
    EXPECT_NEAR(v.height, c.expected.height, 0.01f);
    // Around a camera at (2, -1) the view reaches 4.5 units sideways and 3 up and down, so these
    // points are its centre, one on the left edge and the top right corner.
    for (Vec3 w : {Vec3{2, -1, 0}, Vec3{-2.5f, 1.7f, 0}, Vec3{6.5f, 2, 0}}) {
      const Vec3 s = cam->worldToScreen(w);
      // The z given is the distance in front of the camera: 10 from z -10 lands on the plane z 0,
      // where the points lie.
      const Vec3 back = cam->screenToWorld({s.x, s.y, 10});
      EXPECT_NEAR(back.x, w.x, 1e-4f);
      EXPECT_NEAR(back.y, w.y, 1e-4f);
      EXPECT_NEAR(back.z, 0, 1e-4f);
    }
    // The centre of the window is the camera's position.
    const Vec3 centre = cam->screenToWorld({c.window.x / 2, c.window.y / 2, 10});
    // The bars are equal on both sides, so the middle of the window is also the middle of the view
    // in each shape.
    EXPECT_NEAR(centre.x, 2, 1e-4f);
    EXPECT_NEAR(centre.y, -1, 1e-4f);
  }
}

}  // namespace
}  // namespace fizz::test
