// Every real scene file, damaged at random (bytes flipped, cut short,
// values swapped for other kinds): the loader refuses it with a message
// naming the file, or builds it, and never crashes.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/random.h"
#include "engine/backend/scene_file.h"
#include "support/game_fixture.h"

namespace fizz::test {
namespace {

class DamagedSceneTest : public GameTest {};

std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST_F(DamagedSceneTest, RandomDamageIsRefusedWithTheFileNamedOrBuilt) {
  const char* replacements[] = {"null", "[]", "{}", "\"x\"", "-1e39", "0", "true", "[1]", "\"${nope}\""};
  for (const SceneEntry& entry : e().sceneList()) {
    const std::string file = e().resolveData(entry.file);
    ASSERT_FALSE(file.empty()) << entry.file;
    const std::string text = readAll(file);
    Random r(7);
    for (int i = 0; i < 60; ++i) {
      std::string bad = text;
      switch (i % 3) {
        case 0:  // a few bytes flipped
          for (int k = 0; k < 3; ++k)
            bad[static_cast<std::size_t>(r.range(0, static_cast<int>(bad.size())))] =
                static_cast<char>(r.range(1, 256));
          break;
        case 1:  // cut short
          bad.resize(static_cast<std::size_t>(r.range(0, static_cast<int>(bad.size()))));
          break;
        default: {  // a value after a colon replaced by one of another kind
          std::size_t at = bad.find(':', static_cast<std::size_t>(r.range(0, static_cast<int>(bad.size()))));
          if (at == std::string::npos) at = bad.find(':');
          std::size_t end = bad.find_first_of(",}]", at + 1);
          if (at != std::string::npos && end != std::string::npos)
            bad.replace(at + 1, end - at - 1, replacements[r.range(0, 9)]);
        }
      }
      LoadContext ctx(e(), file);
      auto roots = readSceneJson(e(), bad, ctx);
      if (!ctx.ok()) {
        EXPECT_TRUE(roots.empty());
        EXPECT_EQ(ctx.errors().front().message().rfind(file + ": ", 0), 0u);
      }
    }
  }
}

}  // namespace
}  // namespace fizz::test
