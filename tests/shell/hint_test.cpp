// The hint pointer: point the hint twice in one frame, on every drag step,
// after hide the hint; the endless 0.5 s bob; the pointer of each scene.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/collider.h"
#include "shell/Indicator.h"
#include "shell_support.h"

namespace fizz::test {
namespace {

// A draggable thing that points the hint at itself on every drag step, as
// the stations' dragged items do.
class HintOnDrag : public Script {
  FIZZ_SCRIPT(HintOnDrag)
 public:
  static void describe(ClassBuilder<HintOnDrag>&) {}
  // The spot is fixed at (0, 0) with the bob going up to (0, 1), wherever the handle is dragged,
  // so a test can read the pointer's y as the progress of the bob.
  void drag() override { Indicator::pointTheHint({0, 0}, 90, {0, 1}); }
};

class ShellHint : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    // Registered before the scene is built, since the JSON below names this script.
    ScriptRegistry::instance().add<HintOnDrag>();
    loadJson(R"({"objects": [
      {"prefab": "scenes/prefabs/shell_camera.json"},
      {"prefab": "scenes/prefabs/shell_hint.json"},
      {"name": "Handle", "position": [-3, 1], "components": [
        {"type": "CircleCollider", "radius": 0.5}, {"script": "HintOnDrag"}]}]})");
    frames(1);
  }
  SceneObject& hint() { return need("Hint"); }
  Vec3 where() { return hint().transform().position(); }
  // Positions over `n` frames of 1/60 s.
  std::vector<Vec3> track(int n) {
    std::vector<Vec3> out;
    for (int i = 0; i < n; ++i) {
      frames(1);
      out.push_back(where());
    }
    return out;
  }
};

TEST_F(ShellHint, BobsFromTheStartToTheTargetEveryHalfSecondForever) {
  Indicator::pointTheHint({1, -1}, 30, {1, 0});
  EXPECT_TRUE(hint().activeSelf());
  EXPECT_EQ(where(), (Vec3{1, -1, 0}));
  EXPECT_NEAR(hint().transform().eulerAngles().z, 30, 1e-4f);
  // A 0.5 s pass takes 30 frames, so 29 stay within the first one; the jump back to the start
  // would break the strictly rising check below.
  const std::vector<Vec3> pass = track(29);
  for (std::size_t i = 1; i < pass.size(); ++i) {
    EXPECT_EQ(pass[i].x, 1.0f);
    EXPECT_GT(pass[i].y, pass[i - 1].y) << "moves towards the target, easing out";
  }
  EXPECT_NEAR(pass.back().y, 0, 0.02f);
  // Each window of 30 frames is as long as one pass, so it meets both ends of the bob wherever in
  // a pass it begins. Here y runs from -1 to 0, and the limits leave room for frames that fall
  // just beside the ends.
  for (int loop = 0; loop < 3; ++loop) {
    float low = 1, high = -1;
    for (const Vec3& p : track(30)) {
      low = std::min(low, p.y);
      high = std::max(high, p.y);
    }
    EXPECT_LT(low, -0.9f) << "back at the start for each pass";
    EXPECT_GT(high, -0.02f) << "and at the target by its end";
  }
}

TEST_F(ShellHint, SecondPointInTheSameFrameWins) {
  // The two bobs move along different axes: the first would change y between 2 and 3 at x = 2, the
  // second changes x from -1 to -2 at y = 0. Any trace of the first therefore shows as a y other
  // than 0.
  Indicator::pointTheHint({2, 2}, 0, {2, 3});
  Indicator::pointTheHint({-1, 0}, 180, {-2, 0});
  for (const Vec3& p : track(25)) {
    EXPECT_EQ(p.y, 0.0f) << "nothing of the first bob moves it";
    EXPECT_LE(p.x, -1.0f);
    EXPECT_GE(p.x, -2.0f);
  }
  EXPECT_NEAR(hint().transform().eulerAngles().z, 180, 1e-4f);
  EXPECT_EQ(Indicator::last.start, (Vec2{-1, 0}));
  EXPECT_EQ(Indicator::last.bob, (Vec2{-2, 0}));
}

TEST_F(ShellHint, PointingOnEveryDragStepKeepsThePointerAtTheStart) {
  press({-3, 1});
  for (int step = 0; step < 40; ++step) {
    moveTo({-3 + step * 0.05f, 1});
    const Vec3 p = where();
    EXPECT_EQ(p.x, 0.0f);
    EXPECT_LT(p.y, 0.1f) << "step " << step << ": each call restarts the bob from the start";
  }
  release();
  float high = 0;
  // The highest point of a whole pass is taken, because the pointer may already have jumped back
  // by the last frame.
  for (const Vec3& p : track(30)) high = std::max(high, p.y);
  EXPECT_GT(high, 0.98f) << "left alone, it bobs all the way again";
}

TEST_F(ShellHint, HideStopsAndHidesAndPointingAgainTapsExactlyAsBefore) {
  Indicator::pointTheHint({0.5f, 0.5f}, 45, {0.2f, 0.8f});
  // 40 frames cover one pass and ten frames of the next, so the comparison below includes the jump
  // back to the start.
  const std::vector<Vec3> first = track(40);
  Indicator::hideTheHint();
  EXPECT_FALSE(hint().activeSelf());
  EXPECT_FALSE(Indicator::last.pointed);
  const Vec3 left = where();
  // The pointer was hidden ten frames into a pass, and 20 is not a whole pass, so a bob still
  // running would not be back at the same place.
  frames(20);
  EXPECT_EQ(where(), left) << "the bob is stopped, not only hidden";
  Indicator::pointTheHint({0.5f, 0.5f}, 45, {0.2f, 0.8f});
  EXPECT_TRUE(hint().activeSelf());
  const std::vector<Vec3> second = track(40);
  ASSERT_EQ(first.size(), second.size());
  for (std::size_t i = 0; i < first.size(); ++i) {
    EXPECT_NEAR(first[i].x, second[i].x, 1e-5f) << i;
    EXPECT_NEAR(first[i].y, second[i].y, 1e-5f) << i;
  }
}

TEST_F(ShellHint, BobTargetAtTheStartStandsStill) {
  // Start and target are equal, so the distance is zero. 45 frames also cover a restart, and the
  // comparison is exact.
  Indicator::pointTheHint({1.5f, 0.25f}, 10, {1.5f, 0.25f});
  for (const Vec3& p : track(45)) EXPECT_EQ(p, (Vec3{1.5f, 0.25f, 0}));
}

TEST_F(ShellHint, EachScenesPointerReplacesTheLastAndFixesTheAspect) {
  SceneObject* old = &hint();
  EXPECT_EQ(Indicator::indicator.get(), old);
  load("Labeling");
  // Set after the load, on the new scene's camera, and different from 1.5, so the check below
  // passes only if the frame changes it.
  e().mainCamera()->aspect = 1.2f;
  frames(1);
  EXPECT_EQ(Indicator::indicator.get(), &need("Hint"));
  EXPECT_FLOAT_EQ(e().mainCamera()->aspect, 1.5f);
}

}  // namespace
}  // namespace fizz::test
