// The station's hint hand keeps the game's placements and stays on screen:
// near the bottom edge it reaches down from above, near the right edge it
// leans inwards, elsewhere it stands as placed; the drag and turn hints show
// their motion cue beside the hand.
#include "processing/processing_support.h"

namespace fizz::test {
namespace {

struct PoseCase {
  const char* what;
  Vec2 start;
  float angle;
  Vec2 bob;
  float pose;       // the hand's turn about the fingertip
  const char* cue;  // the cue shown ("" : none)
  float cameraX = 0;  // where the view looks (the mini-games at 9.58)
};

class ProcessingHintPose : public ProcessingTest, public ::testing::WithParamInterface<PoseCase> {};

TEST_P(ProcessingHintPose, HandStaysOnScreenAndShowsItsCue) {
  const PoseCase& c = GetParam();
  openStation();
  SceneObject& cam = need("Main Camera");
  const Vec3 p = cam.transform().position();
  cam.transform().setPosition({c.cameraX, p.y, p.z});
  Indicator::pointTheHint(c.start, c.angle, c.bob);
  frames(1);
  SceneObject& hint = need("Hint");
  EXPECT_NEAR(hint.transform().eulerAngles().z, c.angle < 0 ? c.angle + 360 : c.angle, 1e-3)
      << "the pointer itself turns as placed";
  float pose = need("Hint/Hand").transform().localEulerAngles().z;
  if (pose > 180) pose -= 360;
  EXPECT_NEAR(pose, c.pose, 1e-3);
  EXPECT_GE(hint.get<Indicator>()->handOnScreen(c.pose), 0.75f);
  for (const char* cue : {"Drag Left", "Drag Right", "Turn"})
    EXPECT_EQ(need(std::string("Hint/") + cue).activeSelf(), std::string(c.cue) == cue) << cue;
}

INSTANTIATE_TEST_SUITE_P(
    Placements, ProcessingHintPose,
    ::testing::Values(PoseCase{"apple", {3.45f, -0.98f}, 130, {3.45f, -1.381f}, 0, ""},
                      PoseCase{"fire", {-2.91f, -2.45f}, 0, {-2.91f, -2.4f}, 180, ""},
                      PoseCase{"cold", {-3.71f, -2.45f}, 0, {-3.71f, -2.4f}, 180, ""},
                      PoseCase{"container", {4.31f, -0.32f}, 0, {4.31f, -0.25f}, -30, "Drag Left"},
                      PoseCase{"sugar", {-3.81f, -0.31f}, 0, {-3.81f, -0.25f}, 0, "Drag Right"},
                      PoseCase{"handle", {8.15f, -1.73f}, -44.82f, {8.15f, -1.63f}, 0, "Turn", 9.58f}),
    [](const auto& p) { return std::string(p.param.what); });

TEST_F(ProcessingTest, HandTurnsBackUprightForAHintThatNeedsNoTurn) {
  openStation();
  Indicator::pointTheHint({-2.91f, -2.45f}, 0, {-2.91f, -2.4f});
  Indicator::pointTheHint({0.04f, 1.08f}, 0, {0.04f, 1.13f});
  frames(1);
  EXPECT_NEAR(need("Hint/Hand").transform().localEulerAngles().z, 0, 1e-3);
  EXPECT_FALSE(need("Hint/Drag Left").activeSelf());
}

}  // namespace
}  // namespace fizz::test
