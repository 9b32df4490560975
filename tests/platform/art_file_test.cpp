// Art files before any renderer: the natural size read as the rasteriser
// reads it, and art that is missing or past the caps reported at scene load
// with the object that wants it (so also with no renderer, in driver mode).
#include "engine/art_file.h"

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/backend/scene_file.h"
#include "support/temp_dir.h"

namespace fizz::test {
namespace {

// Checks how an SVG's natural size is worked out and how art that cannot be used is reported when
// a scene loads. The first test feeds heads built here straight to the size reader. The second
// writes art files and a small project into a temporary folder, loads the scene and reads the
// warnings back from the log. The log has to be emptied before that, since the warnings are
// counted.
std::string svg(const std::string& head, const std::string& body = "") {
  return R"(<svg xmlns="http://www.w3.org/2000/svg" )" + head + ">" + body + "</svg>";
}

// Lengths come out at 96 pixels to the inch, so 1in, 72pt, 2.54cm and 25.4mm are all 96. The
// tolerance of 0.01 leaves room for rounding in the conversions.
TEST(ArtFile, TheNaturalSizeIsReadAsTheRasteriserReadsIt) {
  struct Case {
    const char* head;
    bool sized;
    Vec2 size;
  } cases[] = {
      {R"(width="120" height="80")", true, {120, 80}},
      {R"(width="120px" height="80px")", true, {120, 80}},
      {R"(width='1in' height='72pt')", true, {96, 96}},
      {R"(width="2.54cm" height="25.4mm")", true, {96, 96}},
      {R"(viewBox="0 0 300 200")", true, {300, 200}},
      {R"(viewBox="0,0,300,200")", true, {300, 200}},
      // A side in em, ex or % (no font, no container at the root) is the viewBox's.
      {R"(width="15px" height="1em" viewBox="0 0 15 20000")", true, {15, 20000}},
      {R"(width="50%" height="50%" viewBox="0 0 30 40")", true, {30, 40}},
      {R"(width="15px" height="1em")", false, {}},
      {R"(stroke-width="3")", false, {}},
      {R"(width="0" height="10")", false, {}},
  };
  for (const Case& c : cases) {
    // Starts from a size that no case expects, so a reader that reports success without writing
    // one fails.
    Vec2 size{-1, -1};
    EXPECT_EQ(svgNaturalSizeOf(svg(c.head), size), c.sized) << c.head;
    if (c.sized) {
      EXPECT_NEAR(size.x, c.size.x, 0.01) << c.head;
      EXPECT_NEAR(size.y, c.size.y, 0.01) << c.head;
    }
  }
}

TEST(ArtFile, MissingOrRefusedArtNamesTheObjectThatWantsIt) {
  TempDir dir;
  std::string busy;
  // The loop includes the cap itself, so the file holds one path more than allowed.
  for (int i = 0; i <= kMaxArtElements; ++i) busy += "<path d=\"M0 0h1\"/>";
  dir.write("assets/art/busy.svg", svg(R"(width="10" height="10")", busy));
  // The padding alone fills the cap, and the tags around it push the file over.
  dir.write("assets/art/large.svg", svg(R"(width="10" height="10")", std::string(kMaxArtFileBytes, ' ')));
  dir.write("assets/art/fine.svg", svg(R"(width="10" height="10")", "<rect width=\"10\" height=\"10\"/>"));
  // An em width with no viewBox to fall back on, so no natural size can be found.
  dir.write("assets/art/sizeless.svg", svg(R"(width="1em")"));
  dir.write("scenes/project.json", R"({"scenes": [{"name": "S", "file": "scenes/s.json"}]})");
  dir.write("scenes/s.json", R"({"objects": [
    {"name": "Fine", "components": [{"type": "Sprite", "art": "art/fine.svg"}]},
    {"name": "Poster", "components": [{"type": "Sprite", "art": "art/busy.svg"}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Banner", "components": [{"type": "UiRect"}, {"type": "UiImage", "art": "art/large.svg"}]}]},
    {"name": "Sized", "components": [{"type": "Sprite", "art": "art/nowhere.svg", "mode": "sized", "size": [1, 1]}]},
    {"name": "Odd", "components": [{"type": "Sprite", "art": "art/sizeless.svg"}]}]})");
  Log::take();
  EngineConfig cfg;
  cfg.dataDirs = {dir.str()};
  Engine engine(cfg);
  ASSERT_TRUE(engine.loadProject());
  ASSERT_TRUE(engine.loadSceneNow("S")) << "refused art does not refuse the scene";
  std::vector<std::string> warnings;
  for (const LogLine& l : Log::take())
    if (l.text.find("placeholder") != std::string::npos) warnings.push_back(l.text);
  struct Want {
    const char* art;
    const char* object;  // the object and, after the scene file, the place
    const char* why;
  } wants[] = {
      {"assets/art/busy.svg", "\"Poster\" (", "elements, over the cap"},
      {"assets/art/busy.svg", "s.json: /objects/1/components/0/art)", "elements, over the cap"},
      {"assets/art/large.svg", "\"Banner\"", "over the 2.0 MiB cap"},
      {"assets/art/nowhere.svg", "\"Sized\"", "not found"},
      {"assets/art/sizeless.svg", "\"Odd\"", "with a size"},
  };
  std::string all;
  for (const std::string& line : warnings) all += "\n  " + line;
  // Four warnings for five wants: busy.svg is looked up twice, once by its object's name and once
  // by its place in the scene file. The art in fine.svg must give none.
  EXPECT_EQ(warnings.size(), 4u) << all;
  for (const Want& w : wants) {
    bool found = false;
    // One line has to hold all three texts; matches spread over several warnings do not count.
    for (const std::string& line : warnings)
      found |= line.find(w.art) != std::string::npos && line.find(w.object) != std::string::npos &&
               line.find(w.why) != std::string::npos;
    EXPECT_TRUE(found) << w.art << " for " << w.object << ": " << w.why << all;
  }
}

}  // namespace
}  // namespace fizz::test
