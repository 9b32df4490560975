// Drawing straight into a software window's pixels: the pixel loops on tiny
// pictures (exact values), and whole frames drawn directly against the same
// frames drawn through the renderer (they must look alike).
#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/backend/draw_list.h"
#include "backends/sdl/sdl_system.h"
#include "backends/sdl/soft_draw.h"
#include "sdl/sdl_fixture.h"

namespace fizz::test {
namespace {

// --- the loops --------------------------------------------------------------

constexpr std::uint32_t R = 0xFFFF0000u, G = 0xFF00FF00u, B = 0xFF0000FFu, Y = 0xFFFFFF00u, _ = 0x00000000u;
constexpr std::uint32_t K = 0xFF000000u;  // the target's ground

struct Canvas {
  int w, h;
  std::vector<std::uint32_t> px;
  Canvas(int w_, int h_) : w(w_), h(h_), px(static_cast<std::size_t>(w_ * h_), K) {}
  soft::Target target(int x0 = 0, int y0 = 0, int x1 = -1, int y1 = -1) {
    return {px.data(), w, x0, y0, x1 < 0 ? w : x1, y1 < 0 ? h : y1};
  }
  std::uint32_t at(int x, int y) const { return px[static_cast<std::size_t>(y * w + x)]; }
  std::vector<std::uint32_t> row(int y) const { return {px.begin() + y * w, px.begin() + (y + 1) * w}; }
};

// 2 x 2 quarters: red green / blue yellow.
const std::uint32_t kQuarter[4] = {R, G, B, Y};
soft::Image quarters() { return {kQuarter, 2, 2, 2, nullptr, true}; }

TEST(SoftDraw, CopiesFlipAndScaleOntoTheRightPixels) {
  struct Case {
    const char* why;
    int dx, dy, dw, dh;
    bool flipX, flipY;
    std::vector<std::uint32_t> row0, row1;  // of a 4 x 2 canvas
  } cases[] = {
      {"one to one", 1, 0, 2, 2, false, false, {K, R, G, K}, {K, B, Y, K}},
      {"mirrored", 1, 0, 2, 2, true, false, {K, G, R, K}, {K, Y, B, K}},
      {"upside down", 0, 0, 2, 2, false, true, {B, Y, K, K}, {R, G, K, K}},
      {"twice as wide: nearest texel", 0, 0, 4, 2, false, false, {R, R, G, G}, {B, B, Y, Y}},
      {"half off the left edge", -1, 0, 2, 2, false, false, {G, K, K, K}, {Y, K, K, K}},
      {"squeezed into one row: the texel under the pixel's centre", 0, 1, 2, 1, false, false, {K, K, K, K}, {B, Y, K, K}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    Canvas cv(4, 2);
    soft::copyRect(cv.target(), quarters(), 0, 0, 2, 2, c.dx, c.dy, c.dw, c.dh, c.flipX, c.flipY, {});
    EXPECT_EQ(cv.row(0), c.row0);
    EXPECT_EQ(cv.row(1), c.row1);
  }
}

TEST(SoftDraw, BlendsTintsAndSkipsWhatIsSeeThrough) {
  // A row: see-through, half see-through white, opaque red, see-through.
  const std::uint32_t pic[4] = {_, 0x80FFFFFFu, R, _};
  const auto spans = soft::rowSpans(pic, 4, 1, 4);
  EXPECT_EQ(spans, std::vector<std::uint32_t>{1u | 3u << 16}) << "first and end of what shows";
  const soft::Image im{pic, 4, 1, 4, spans.data(), false};

  Canvas cv(4, 1);
  cv.px = {0xFF102030u, 0xFF000000u, 0xFF000000u, 0xFF405060u};
  soft::copyRect(cv.target(), im, 0, 0, 4, 1, 0, 0, 4, 1, false, false, {});
  EXPECT_EQ(cv.at(0, 0), 0xFF102030u) << "see-through leaves the ground";
  EXPECT_EQ(cv.at(3, 0), 0xFF405060u);
  EXPECT_NEAR(static_cast<int>(cv.at(1, 0) & 0xFF), 128, 1) << "half of white over black";
  EXPECT_EQ(cv.at(2, 0), R);

  // Tinted green at half strength: red turns black, at half.
  Canvas tinted(4, 1);
  tinted.px.assign(4, 0xFFFFFFFFu);
  soft::copyRect(tinted.target(), im, 0, 0, 4, 1, 0, 0, 4, 1, false, false, {0, 255, 0, 128});
  const std::uint32_t red = tinted.at(2, 0);
  EXPECT_NEAR(static_cast<int>((red >> 16) & 0xFF), 127, 1);
  EXPECT_NEAR(static_cast<int>((red >> 8) & 0xFF), 127, 1);
  EXPECT_NEAR(static_cast<int>(red & 0xFF), 127, 1);
}

TEST(SoftDraw, TheClipHoldsForCopiesAndTurnedQuads) {
  Canvas cv(6, 6);
  const soft::Target clipped = cv.target(2, 2, 4, 4);
  soft::copyRect(clipped, quarters(), 0, 0, 2, 2, 0, 0, 6, 6, false, false, {});
  const float x[4] = {-1, 7, 7, -1}, y[4] = {7, 7, -1, -1}, tx[4] = {0, 2, 2, 0}, ty[4] = {2, 2, 0, 0};
  soft::mapQuad(clipped, quarters(), x, y, tx, ty, {});
  for (int yy = 0; yy < 6; ++yy)
    for (int xx = 0; xx < 6; ++xx) {
      const bool inside = xx >= 2 && xx < 4 && yy >= 2 && yy < 4;
      EXPECT_EQ(cv.at(xx, yy) != K, inside) << xx << "," << yy;
    }
}

TEST(SoftDraw, AQuadMapsItsCornersTexelsInAnyTurn) {
  // A 4 x 4 target; the quad covers it whole, corners in order bottom left,
  // bottom right, top right, top left (screen rows run down). Quarters of
  // the picture land in the quarters of the target.
  struct Case {
    const char* why;
    float x[4], y[4];
    std::uint32_t topLeft, topRight, bottomLeft, bottomRight;
  } cases[] = {
      {"upright", {0, 4, 4, 0}, {4, 4, 0, 0}, R, G, B, Y},
      {"a quarter turn counter-clockwise", {4, 4, 0, 0}, {4, 0, 0, 4}, G, Y, R, B},
      {"half a turn", {4, 0, 0, 4}, {0, 0, 4, 4}, Y, B, G, R},
  };
  const float tx[4] = {0, 2, 2, 0}, ty[4] = {2, 2, 0, 0};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    Canvas cv(4, 4);
    soft::mapQuad(cv.target(), quarters(), c.x, c.y, tx, ty, {});
    EXPECT_EQ(cv.at(0, 0), c.topLeft);
    EXPECT_EQ(cv.at(3, 0), c.topRight);
    EXPECT_EQ(cv.at(0, 3), c.bottomLeft);
    EXPECT_EQ(cv.at(3, 3), c.bottomRight);
  }
  // Nothing at all for a quad of no area, or one with corners not finite.
  Canvas flat(4, 4);
  const float fx[4] = {0, 4, 4, 0}, fy[4] = {2, 2, 2, 2};
  soft::mapQuad(flat.target(), quarters(), fx, fy, tx, ty, {});
  const float nx[4] = {0, NAN, 4, 0}, ny[4] = {4, 4, 0, 0};
  soft::mapQuad(flat.target(), quarters(), nx, ny, tx, ty, {});
  EXPECT_EQ(flat.px, std::vector<std::uint32_t>(16, K));
}

// --- whole frames: directly and through the renderer --------------------------

// Opaque corners of four colours round a see-through middle with a soft
// half-see-through disc: opaque, blended and empty parts in one picture.
const char* kMixed = R"(<svg xmlns="http://www.w3.org/2000/svg" width="120" height="80" viewBox="0 0 120 80">
<rect x="0" y="0" width="40" height="30" fill="#e03020"/><rect x="80" y="0" width="40" height="30" fill="#20c040"/>
<rect x="0" y="50" width="40" height="30" fill="#2040e0"/><rect x="80" y="50" width="40" height="30" fill="#f0d020"/>
<circle cx="60" cy="40" r="22" fill="#ffffff" fill-opacity="0.5" stroke="#402060" stroke-width="4"/>
</svg>)";
const char* kOpaque = R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="60" viewBox="0 0 100 60">
<rect x="0" y="0" width="100" height="60" fill="#3080b0"/><rect x="10" y="10" width="30" height="40" fill="#f0f0f0"/>
</svg>)";

struct FrameCase {
  const char* why;
  const char* art;
  Vec2 centre, size;    // of the quad on screen (bottom left origin)
  float turn = 0;       // degrees counter-clockwise
  bool flipX = false;
  Vec2 uv0{0, 0}, uv1{1, 1};
  Color color{1, 1, 1, 1};
  Vec2 rasterSize{};    // the size the art is made at (0: the quad's)
};

DrawItem quad(const FrameCase& c) {
  DrawItem it;
  it.art = ArtTable::intern(c.art);
  const float a = c.turn * 3.14159265f / 180, ca = std::cos(a), sa = std::sin(a);
  const Vec2 h{c.size.x / 2, c.size.y / 2};
  const Vec2 local[4] = {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}};
  for (int i = 0; i < 4; ++i)
    it.corners[i] = {c.centre.x + local[i].x * ca - local[i].y * sa, c.centre.y + local[i].x * sa + local[i].y * ca};
  it.uv0 = c.uv0;
  it.uv1 = c.uv1;
  if (c.flipX) std::swap(it.uv0.x, it.uv1.x);
  it.color = c.color;
  it.pixelSize = c.rasterSize.x > 0 ? c.rasterSize : c.size;
  return it;
}

// The window's frame as an RGBA picture.
Picture drawn(SdlPresenter& p, const DrawList& list) {
  p.present(list);
  std::string why;
  SDL_Surface* s = p.capture(why);
  EXPECT_TRUE(s) << why;
  return Picture(s);
}

TEST_F(SdlTest, PicturesDrawnIntoTheWindowDirectlyLookAsThroughTheRenderer) {
  dir_.write("assets/art/test/mixed.svg", kMixed);
  dir_.write("assets/art/test/opaque.svg", kOpaque);
  const auto dirs = dataDirs();
  SdlSystem::useOffscreenDrivers();  // the window's pixels plain memory, as in the play loop
  SdlSystem system(SDL_INIT_VIDEO);
  ASSERT_TRUE(system.ok()) << system.error();
  SDL_Window* window = SDL_CreateWindow("direct", 0, 0, 400, 300, SDL_WINDOW_HIDDEN);
  ASSERT_TRUE(window) << SDL_GetError();
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  ASSERT_TRUE(renderer) << SDL_GetError();
  {
    SdlPresenter presenter(renderer, [dirs](const std::string& rel) { return findDataFile(dirs, rel); }, false);
    ASSERT_TRUE(presenter.drawsDirectly()) << "a software window is drawn into directly";

    const FrameCase cases[] = {
        {"opaque, one to one", "art/test/opaque.svg", {200, 150}, {100, 60}},
        {"see-through parts, one to one", "art/test/mixed.svg", {200, 150}, {120, 80}},
        {"mirrored", "art/test/mixed.svg", {200, 150}, {120, 80}, 0, true},
        {"tinted and faded", "art/test/mixed.svg", {200, 150}, {120, 80}, 0, false, {0, 0}, {1, 1}, {1, 0.5f, 0.3f, 0.6f}},
        {"stretched (the picture keeps its shape)", "art/test/mixed.svg", {200, 150}, {240, 100}},
        {"the left half of it (a fill)", "art/test/mixed.svg", {200, 150}, {60, 80}, 0, false, {0, 0}, {0.5f, 1},
         {1, 1, 1, 1}, {120, 80}},
        {"turned a little", "art/test/mixed.svg", {200, 150}, {120, 80}, 12},
        {"turned and mirrored", "art/test/mixed.svg", {200, 150}, {120, 80}, -70, true},
        {"partly off the window", "art/test/mixed.svg", {30, 20}, {120, 80}, 20},
        {"clipped by the view", "art/test/mixed.svg", {200, 40}, {120, 80}},
    };
    for (const FrameCase& c : cases) {
      SCOPED_TRACE(c.why);
      DrawList list;
      list.windowSize = {400, 300};
      list.viewport = {0, 20, 400, 260};  // bars of 20 px at the bottom and top
      list.clearColor = {0.55f, 0.6f, 0.5f, 1};
      list.items.push_back(quad(c));
      presenter.setDirectDrawing(true);
      Picture direct = drawn(presenter, list);
      presenter.setDirectDrawing(false);
      Picture viaRenderer = drawn(presenter, list);
      ASSERT_TRUE(direct.ok() && viaRenderer.ok());
      // Alike: a pixel's colour may differ where edges are sampled another
      // way, never over a larger area.
      int changed = 0, far = 0, drawnPixels = 0;
      for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x) {
          const Rgba a = direct.at(x, y), b = viaRenderer.at(x, y);
          const int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
          changed += d > 24;
          far += d > 100;
          drawnPixels += b != viaRenderer.at(0, 150);
        }
      EXPECT_GT(drawnPixels, 1000) << "the picture shows";
      EXPECT_LT(changed, drawnPixels / 25 + 40);
      EXPECT_LT(far, drawnPixels / 100 + 20);
      EXPECT_EQ(direct.at(200, 5), (Rgba{0, 0, 0, 255})) << "nothing on the bars";
    }
  }
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
}

}  // namespace
}  // namespace fizz::test
