// Random input on every scene: presses, drags, releases and back keys at
// random places and times (seeded, so a failure repeats). Nothing may crash
// or report an error, and the game must still be running a known scene.
#include <gtest/gtest.h>

#include "engine/random.h"
#include "engine/script.h"
#include "support/game_fixture.h"

namespace fizz::test {
namespace {

class MonkeyTest : public GameTest {};

TEST_F(MonkeyTest, RandomInputOnEverySceneNeverBreaksTheGame) {
  for (const SceneEntry& entry : e().sceneList()) {
    for (std::uint64_t seed : {1u, 2u, 3u}) {
      SCOPED_TRACE(entry.name + " seed " + std::to_string(seed));
      e().resetProcess();
      Log::take();
      ASSERT_TRUE(e().loadSceneNow(entry.name));
      Random r(seed);
      Input& in = e().input();
      bool down = false;
      for (int f = 0; f < 900; ++f) {
        const Vec2 p{r.range(0.0f, 1500.0f), r.range(0.0f, 1000.0f)};
        switch (r.range(0, 10)) {
          case 0:
          case 1:
            if (!down) in.pointerDown(p);
            down = true;
            break;
          case 2:
            if (down) in.pointerUp(p);
            down = false;
            break;
          case 3:
          case 4:
          case 5:
            if (down) in.pointerMove(p);
            break;
          case 6:
            if (r.range(0, 20) == 0) in.backKey();
            break;
          default:
            break;
        }
        e().step(r.range(0, 8) == 0 ? 0.1f : 1.0f / 60);
      }
      EXPECT_NE(e().sceneEntry(e().sceneName()), nullptr) << "in \"" << e().sceneName() << "\"";
      for (auto& l : Log::take()) EXPECT_NE(l.level, LogLevel::Error) << l.text;
    }
  }
}

}  // namespace
}  // namespace fizz::test
