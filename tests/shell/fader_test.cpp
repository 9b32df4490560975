// The screen fader: alpha over frame time in both directions, kept within
// 0..1, drawn over everything as one overlay per drawing pass.
#include <gtest/gtest.h>

#include "engine/backend/draw_list.h"
#include "shell/ScreenFader.h"
#include "shell_support.h"

namespace fizz::test {
namespace {

// Runs the screen fader in a small scene and compares its alpha, and the overlay drawn with it,
// after frames of chosen length. Alpha starts at 1, moves by 0.8 per second of scaled time in the
// current direction and stops at 0 or 1. The scene's sprite gives the overlay something to cover,
// since front() takes whatever was drawn last.
class ShellFader : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    loadJson(R"({"objects": [
      {"prefab": "scenes/prefabs/shell_camera.json"},
      {"name": "Thing", "components": [{"type": "Sprite", "art": "art/common/star.svg"}]},
      {"prefab": "scenes/prefabs/shell_fader.json"}]})");
  }
  ScreenFader& fader() { return *need("Fader").get<ScreenFader>(); }
  // The last item drawn: the overlay, in front of everything.
  const DrawItem& front() { return e().drawList().items.back(); }
};

TEST_F(ShellFader, FadesInFromOpaqueThenOutAgainAtItsSpeed) {
  EXPECT_EQ(ScreenFader::instance.get(), &fader());
  EXPECT_FLOAT_EQ(fader().a, 1.0f);
  struct Step {
    float seconds;  // frame time run before the check
    float alpha;
  };
  // Each step continues from the one before: 0.25 s takes 0.2 off the starting 1, each 0.5 s takes
  // 0.4, and the last second changes nothing because alpha is already 0.
  const Step fadeIn[] = {{0.25f, 0.8f}, {0.5f, 0.4f}, {0.5f, 0.0f}, {1.0f, 0.0f}};
  for (const Step& s : fadeIn) {
    frames(1, s.seconds);
    EXPECT_NEAR(fader().a, s.alpha, 1e-5f);
    EXPECT_NEAR(front().color.a, s.alpha, 1e-5f);
    EXPECT_EQ(ArtTable::path(front().art), "art/common/fader.svg");
  }
  fader().sceneLoaded(+1);
  // The third step would give 0.8 + 0.4 = 1.2 and is held at 1.
  const Step fadeOut[] = {{0.5f, 0.4f}, {0.5f, 0.8f}, {0.5f, 1.0f}, {2.0f, 1.0f}};
  for (const Step& s : fadeOut) {
    frames(1, s.seconds);
    EXPECT_NEAR(fader().a, s.alpha, 1e-5f);
    EXPECT_NEAR(front().color.a, s.alpha, 1e-5f);
  }
}

TEST_F(ShellFader, CoversTheWholeWindowAndRunsOnUnscaledTime) {
  e().setWindowSize({1200, 1000});
  e().setTimeScale(0.5f);
  frames(1, 0.25f);
  EXPECT_NEAR(fader().a, 0.8f, 1e-5f) << "unscaled frame time";
  e().setTimeScale(0);  // a prompt stops time mid-fade: the fade still finishes
  frames(1, 0.5f);
  EXPECT_NEAR(fader().a, 0.4f, 1e-5f);
  const DrawItem& item = front();
  EXPECT_EQ(item.corners[0], (Vec2{0, 0}));
  EXPECT_EQ(item.corners[2], (Vec2{1200, 1000}));
  EXPECT_EQ(item.color.r, 1.0f) << "the texture's own colour shows";
}

TEST_F(ShellFader, NewestFaderIsTheInstanceAndEachSceneStartsCovered) {
  frames(30);
  // Shows that the old fader had moved on, so the 1 found below must come from the new scene's own
  // start.
  ASSERT_LT(fader().a, 1.0f);
  load("LevelSelection");
  ScreenFader* next = need("Fader").get<ScreenFader>();
  EXPECT_EQ(ScreenFader::instance.get(), next);
  EXPECT_FLOAT_EQ(next->a, 1.0f);
  EXPECT_EQ(next->FadingDirection, -1);
}

}  // namespace
}  // namespace fizz::test
