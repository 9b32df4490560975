// Pictures from outside files never rasterise past the caps, however they
// state their size: a tall or thin viewBox, units the reader takes
// differently from a plain number, or a file too large or too busy to read.
// A refused picture is drawn as the placeholder.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/backend/draw_list.h"
#include "backends/sdl/sdl_system.h"
#include "backends/sdl/svg_cache.h"
#include "backends/sdl/svg_raster.h"
#include "support/temp_dir.h"

namespace fizz::test {
namespace {

// With only a viewBox to go by, the picture's shape is 1 to 100,000,000. Scaled to a width of 100
// pixels it would be 10,000,000,000 tall, so the cap on height has to pull the width down.
const char* kTall =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 1 100000000"><rect width="1" height="100000000" fill="#7FD6FF"/></svg>)";

// `head` becomes attributes of the root element, which is where the size and viewBox go; `body` is
// what is drawn.
std::string svg(const std::string& head, const std::string& body = R"(<rect width="15" height="100" fill="#123"/>)") {
  return R"(<svg xmlns="http://www.w3.org/2000/svg" )" + head + ">" + body + "</svg>";
}

TEST(RasterBounds, OutsidePicturesStayWithinTheRasterCaps) {
  // No SDL subsystem is asked for: surfaces and the software renderer work without one.
  SdlSystem system{0};
  ASSERT_TRUE(system.ok()) << system.error();
  TempDir dir;
  // These pictures are odd but have a usable size, so each must still be drawn, only smaller. In
  // the third, the viewBox sets the shape: 3000 pixels wide would mean 3000 * 20000 / 15 =
  // 4,000,000 tall.
  struct Case {
    const char* why;
    std::string text;
    Vec2 drawn;  // pixels on screen
  } cases[] = {
      {"a picture 100,000,000 units tall", kTall, {100, 100}},
      {"a picture 100,000,000 units wide",
       R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100000000 1"><rect width="100000000" height="1"/></svg>)",
       {100, 100}},
      {"px and a viewBox taller than the stated size",
       svg(R"(width="15px" height="1em" viewBox="0 0 15 20000")"),
       {3000, 3000}},
      {"a huge stated size", svg(R"(width="1e30" height="1e30")"), {5000, 5000}},
      {"a size drawn far larger than the cap", svg(R"(width="15" height="100")"), {1e9f, 1e9f}},
  };
  for (const Case& c : cases) {
    const std::string file = dir.write("art.svg", c.text);
    // The result of svgNaturalSize is not checked, so 1 x 1 is the starting value when it finds no
    // size.
    Vec2 natural{1, 1};
    svgNaturalSize(file, natural);
    // Only a width is passed on, and the height follows from the picture's shape. That is why both
    // sides and the area are checked below.
    const int width = rasterWidth(natural, c.drawn);
    std::string why;
    SDL_Surface* s = rasterizeArt(file, width, why);
    ASSERT_TRUE(s) << c.why << ": " << why;
    EXPECT_LE(s->w, kMaxRasterSide) << c.why;
    EXPECT_LE(s->h, kMaxRasterSide) << c.why;
    // The cast comes before the multiplication, so the product is formed in 64 bits and cannot
    // overflow an int.
    EXPECT_LE(static_cast<long long>(s->w) * s->h, kMaxRasterPixels) << c.why;
    // The caller owns the surface rasterizeArt returns.
    SDL_FreeSurface(s);
  }
}

TEST(RasterBounds, ASideTheReaderWouldMeasureFromTheDrawingIsRefused) {
  SdlSystem system{0};
  ASSERT_TRUE(system.ok()) << system.error();
  TempDir dir;
  // "1em" at the root has no font to be relative to: the reader would size
  // the picture by its drawing, which nothing here bounds.
  const std::string file = dir.write("art.svg", svg(R"(width="15px" height="1em")", R"(<rect height="20000"/>)"));
  Vec2 natural;
  EXPECT_FALSE(svgNaturalSize(file, natural));
  std::string why;
  EXPECT_EQ(rasterizeArt(file, 3000, why), nullptr);
  EXPECT_NE(why.find("with a size"), std::string::npos) << why;
}

TEST(RasterBounds, ArtPastTheFileCapsIsRefusedAndDrawnAsThePlaceholder) {
  SdlSystem system{0};
  ASSERT_TRUE(system.ok()) << system.error();
  TempDir dir;
  std::string busy;
  // The loop runs one past the cap on purpose; the paths are tiny, so the file is refused for
  // their number.
  for (int i = 0; i <= kMaxArtElements; ++i) busy += "<path d=\"M0 0h1\"/>";
  // The spaces alone are one byte over the cap, whatever the svg wrapper adds.
  std::string large(kMaxArtFileBytes + 1, ' ');
  dir.write("assets/art/busy.svg", svg(R"(width="10" height="10")", busy));
  dir.write("assets/art/large.svg", svg(R"(width="10" height="10")", large));
  // The explicit length keeps the zero bytes, at which a plain C string would end. No picture data
  // follows, so the refusal must come from the stated size.
  dir.write("assets/art/huge.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\x01\0\0\0\x01\0\0", 24));
  // The expected texts spell out the caps, while the files above are built from the constants.
  // Changing a cap means changing both.
  struct Case {
    const char* art;
    const char* why;
  } cases[] = {
      {"art/busy.svg", "elements, over the cap of 10000"},
      {"art/large.svg", "over the 2.0 MiB cap"},
      {"art/huge.png", "65536 x 65536 pixels, over the raster size cap"},
  };
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
  ASSERT_TRUE(renderer);
  {
    // The cache lives in its own block so that it is destroyed before the renderer it was given.
    SvgCache cache(
        renderer, [&](const std::string& art) { return (dir.path() / "assets" / art).string(); }, 2);
    for (const Case& c : cases) {
      std::string why;
      EXPECT_EQ(rasterizeArt((dir.path() / "assets" / c.art).string(), 64, why), nullptr) << c.art;
      EXPECT_NE(why.find(c.why), std::string::npos) << c.art << ": " << why;
      const std::uint32_t id = ArtTable::intern(c.art);
      // The order matters: need asks for the picture, finishNeeds completes what was asked, and
      // only then can picture return it, for the same id and size.
      cache.need(id, {64, 64});
      cache.finishNeeds();
      const SvgCache::Picture* p = cache.picture(id, {64, 64});
      ASSERT_TRUE(p) << c.art;
      EXPECT_TRUE(p->placeholder) << c.art;
    }
  }
  // The renderer draws into the target surface, so it goes first.
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(target);
}

}  // namespace
}  // namespace fizz::test
