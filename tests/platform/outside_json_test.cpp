// JSON from outside the program, with the inputs that once ended the game:
// a number too large for a double and nesting deep enough to overflow the
// stack, through every reader (parse helper, scene and prefab, clip file,
// project list, settings). Each is refused with the file, the place and the
// reason, and play goes on.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "engine/animation.h"
#include "engine/engine.h"
#include "engine/backend/json_input.h"
#include "engine/log.h"
#include "engine/backend/scene_file.h"
#include "engine/settings.h"
#include "support/temp_dir.h"

namespace fizz::test {
namespace {

using nlohmann::json;

std::string nested(int levels, const std::string& inner = "1") {
  return std::string(static_cast<std::size_t>(levels), '[') + inner +
         std::string(static_cast<std::size_t>(levels), ']');
}

// Objects each holding the next as its only child, `levels` deep.
std::string nestedObjects(int levels) {
  std::string s;
  for (int i = 0; i < levels; ++i) s += R"({"name": "L", "children": [)";
  s += R"({"name": "Leaf"})";
  for (int i = 0; i < levels; ++i) s += "]}";
  return s;
}

bool logged(const std::string& part) {
  bool found = false;
  for (const LogLine& l : Log::take()) found |= l.text.find(part) != std::string::npos;
  return found;
}

// Lines from outside are bounded: an overlong one is read past, never kept,
// and the lines after it are read as usual.
TEST(OutsideJson, LinesAreBoundedAndAnOverlongOneIsSkipped) {
  const std::string longLine(101, 'x');
  std::istringstream in("one\r\n" + std::string(100, 'y') + "\r\n" + longLine + "\n\nlast");
  std::string line;
  struct Want {
    LineRead read;
    std::string line;
  };
  const Want wants[] = {{LineRead::Line, "one"},  {LineRead::Line, std::string(100, 'y')},
                        {LineRead::TooLong, ""}, {LineRead::Line, ""},
                        {LineRead::Line, "last"}, {LineRead::End, ""}};
  for (const Want& w : wants) {
    EXPECT_EQ(readBoundedLine(in, line, 100), w.read) << w.line;
    EXPECT_EQ(line, w.line);
  }
  EXPECT_EQ(lineTooLong(3), "line 3: longer than 1 MiB");
  EXPECT_EQ(lineTooLong(7, 100), "line 7: longer than 100 bytes");
}

TEST(OutsideJson, FaultsAreReasonsWithTheirPlace) {
  struct Case {
    const char* why;
    std::string text;
    const char* reason;  // a part of the reason
  } cases[] = {
      {"a number too large for a double", R"({"objects":[],"x":1e400})",
       "not valid JSON at column 19: number overflow parsing '1e400'"},
      {"cut short", "{\n  \"a\": [1,\n", "not valid JSON at line 3, column 1"},
      {"a bad literal on the second line", "{\n  \"a\": tru\n}", "not valid JSON at line 2"},
      {"nested past the cap", nested(513), "nested deeper than 512 levels at column 513"},
      {"nested far past the cap", nested(100000), "nested deeper than 512 levels"},
      {"nothing", "", "not valid JSON at column 1"},
  };
  for (const Case& c : cases) {
    json out = 5;
    std::string why;
    EXPECT_FALSE(parseJsonInput(c.text, out, why)) << c.why;
    EXPECT_NE(why.find(c.reason), std::string::npos) << c.why << ": " << why;
    EXPECT_TRUE(out.is_null()) << c.why;
  }
  json out;
  std::string why;
  EXPECT_TRUE(parseJsonInput(nested(511), out, why)) << why;
  EXPECT_TRUE(parseJsonInput("[\"" + std::string(100000, '[') + "\"]", out, why)) << "brackets in a text do not nest";
  EXPECT_TRUE(parseJsonInput(R"(["\"[[[["])", out, why)) << "nor after an escaped quote";
  EXPECT_FALSE(parseJsonInput(nested(65), out, why, kMaxLineJsonDepth));
}

class OutsideFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::take();
    AnimationClips::clearCache();
    dir.write("scenes/project.json", R"({"scenes": [
      {"name": "Menu", "file": "scenes/menu.json"},
      {"name": "Huge Number", "file": "scenes/huge.json"},
      {"name": "Deep", "file": "scenes/deep.json"},
      {"name": "Deep Prefab", "file": "scenes/deep_prefab.json"},
      {"name": "Clip", "file": "scenes/clip.json"}]})");
    dir.write("scenes/menu.json", R"({"objects": [{"name": "Menu"}]})");
    dir.write("scenes/huge.json", R"({"objects":[],"x":1e400})");
    dir.write("scenes/deep.json", R"({"objects": [)" + nestedObjects(30000) + "]}");
    // 200 levels in the prefab under 100 in the scene: each file within the
    // parse cap, together past the builder's.
    dir.write("scenes/prefabs/tower.json", R"({"object": )" + nestedObjects(200) + "}");
    std::string prefabAtDepth = R"({"prefab": "scenes/prefabs/tower.json"})";
    for (int i = 0; i < 100; ++i) prefabAtDepth = R"({"name": "L", "children": [)" + prefabAtDepth + "]}";
    dir.write("scenes/deep_prefab.json", R"({"objects": [)" + prefabAtDepth + "]}");
    dir.write("scenes/clips/spin.json", R"({"tracks": [{"property": "position.x", "keys": [[1,1e400]]}]})");
    dir.write("scenes/clip.json",
              R"({"objects": [{"name": "Wheel", "components": [{"type": "AnimationPlayer", "clip": "spin"}]}]})");
    EngineConfig cfg;
    cfg.dataDirs = {dir.str()};
    engine = std::make_unique<Engine>(cfg);
    ASSERT_TRUE(engine->loadProject());
    ASSERT_TRUE(engine->loadSceneNow("Menu"));
    Log::take();
  }
  void TearDown() override { AnimationClips::clearCache(); }

  TempDir dir;
  std::unique_ptr<Engine> engine;
};

TEST_F(OutsideFiles, ABadSceneIsRefusedWithFilePlaceAndReasonAndPlayGoesOn) {
  struct Case {
    const char* scene;
    std::string message;  // a part of the logged error
  } cases[] = {
      {"Huge Number", "huge.json: /: not valid JSON at column 19: number overflow parsing '1e400'"},
      {"Deep", "deep.json: /: nested deeper than 512 levels"},
      {"Deep Prefab", "objects nested deeper than 256 levels"},
      {"Clip", "spin.json: not valid JSON at column 52: number overflow parsing '1e400'"},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(engine->loadScene(c.scene)) << c.scene;
    engine->step(0.016f);  // the normal load, as the game does it
    EXPECT_EQ(engine->sceneName(), "Menu") << c.scene;
    EXPECT_TRUE(logged(c.message)) << c.scene << ": " << c.message;
    EXPECT_FALSE(engine->loadSceneNow(c.scene)) << c.scene;  // the direct load (--scene, autoplay)
    Log::take();
  }
  EXPECT_NE(engine->find("Menu"), nullptr);
}

TEST_F(OutsideFiles, ADamagedProjectListSaysWhere) {
  dir.write("scenes/project.json", "{\"scenes\": [\n  {\"name\": \"Menu\",");
  EXPECT_FALSE(engine->loadProject());
  EXPECT_TRUE(logged("project.json: not valid JSON at line 2, column 19"));
  dir.write("scenes/project.json", R"({"scenes": [], "x": 1e400})");
  EXPECT_FALSE(engine->loadProject());
  EXPECT_TRUE(logged("number overflow"));
  dir.write("scenes/project.json", nested(100000));
  EXPECT_FALSE(engine->loadProject());
  EXPECT_TRUE(logged("nested deeper than"));
}

class OutsideSettings : public ::testing::Test {
 protected:
  void SetUp() override { Log::take(); }
  std::string file() const { return dir.str() + "/settings.json"; }
  TempDir dir;
};

TEST_F(OutsideSettings, AHugeOrDeepValueIsDamageSetAside) {
  const std::string cases[] = {
      R"({"version": 1, "ints": {"ConsentSet": 1e400}})",
      R"({"version": 1, "ints": {"ConsentSet": )" + nested(100000) + "}}",
  };
  for (const std::string& text : cases) {
    dir.write("settings.json", text);
    Settings s(dir.str());
    EXPECT_TRUE(s.all().empty());
    EXPECT_TRUE(logged("kept aside"));
    EXPECT_FALSE(std::filesystem::exists(file()));
  }
}

// A file that exists but cannot be read may well hold the player's answers:
// it stays where it is and is never saved over; play goes on with defaults.
TEST_F(OutsideSettings, AnUnreadableFileIsLeftInPlaceAndNotSavedOver) {
  struct Case {
    const char* why;
    std::function<void(const std::string&)> make;
    bool needsNonRoot;
  } cases[] = {
      {"no read permission",
       [](const std::string& p) {
         std::ofstream(p) << R"({"version": 1, "ints": {"ConsentSet": 1}})";
         ::chmod(p.c_str(), 0200);
       },
       true},
      {"a link that loops", [](const std::string& p) { std::filesystem::create_symlink(p, p); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    if (c.needsNonRoot && ::geteuid() == 0) continue;  // file permissions do not bind root
    std::filesystem::remove(file());
    c.make(file());
    const auto before = std::filesystem::symlink_status(file()).type();
    {
      Settings s(dir.str());
      EXPECT_TRUE(logged("left as it is")) << c.why;
      EXPECT_TRUE(s.all().empty());
      s.setInt("ConsentSet", 2);
      EXPECT_EQ(s.getInt("ConsentSet"), 2) << "kept in memory";
      EXPECT_TRUE(s.lastSaveFailed());
    }
    EXPECT_EQ(std::filesystem::symlink_status(file()).type(), before) << "not renamed, not replaced";
    std::size_t entries = 0;
    for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(dir.path())) ++entries;
    EXPECT_EQ(entries, 1u) << "nothing set aside";
  }
}

}  // namespace
}  // namespace fizz::test
