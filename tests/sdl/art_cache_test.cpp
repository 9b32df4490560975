// The art caches: pictures follow the size they are drawn at without being
// made again every frame of a resize or a scale animation; a picture of one
// colour needs no texture; a scene arriving draws what is made and waits for
// nothing, and lets the textures of the scene before go after its load
// frame; rasterised pictures kept on disk come back for the same file and
// width only, and a damaged entry is simply made again.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/backend/draw_list.h"
#include "backends/sdl/raster_cache.h"
#include "backends/sdl/sdl_system.h"
#include "backends/sdl/svg_cache.h"
#include "backends/sdl/svg_raster.h"
#include "support/temp_dir.h"

namespace fizz::test {
namespace {

class ArtCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(system_.ok()) << system_.error();
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    ASSERT_TRUE(renderer_);
    cache_ = std::make_unique<SvgCache>(
        renderer_, [](const std::string& art) { return std::string(FIZZ_SOURCE_DIR) + "/assets/" + art; }, 2);
  }
  void TearDown() override {
    cache_.reset();
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
  }
  // One frame drawing `art` at `size`; the width of the picture drawn.
  int frame(const char* art, float size) { return frame(art, Vec2{size, size}); }
  int frame(const char* art, Vec2 size) {
    const std::uint32_t id = ArtTable::intern(art);
    cache_->need(id, size);
    cache_->finishNeeds();
    const SvgCache::Picture* p = cache_->picture(id, size);
    cache_->endFrame();
    return p ? p->width : 0;
  }

  SdlSystem system_{0};
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<SvgCache> cache_;
};

}  // namespace

TEST_F(ArtCacheTest, APictureFollowsItsDrawnSizeOnceTheSizeHolds) {
  const char* art = "art/shell/play_button.svg";  // 160 x 160
  EXPECT_EQ(frame(art, 320), 320) << "the first drawing waits for its picture";
  // A resize (or a pulse) changing the size every frame draws what there is.
  for (int i = 1; i <= 12; ++i) EXPECT_EQ(frame(art, 320.0f + i), 320);
  cache_->collect(true);
  EXPECT_EQ(cache_->pictureCount(), 1u) << "nothing made while the size kept changing";
  // The size holds: after kSteadyFrames a picture of that size is made.
  for (std::uint64_t i = 0; i <= SvgCache::kSteadyFrames; ++i) frame(art, 300);
  cache_->collect(true);
  EXPECT_EQ(frame(art, 300), 300);
  // Outgrown by more than a quarter: made at once (drawn scaled meanwhile).
  EXPECT_EQ(frame(art, 500), 320);
  cache_->collect(true);
  EXPECT_EQ(frame(art, 500), 500);
  // Exact sizes (screenshots): every size before it is drawn.
  cache_->setExactSizes(true);
  EXPECT_EQ(frame(art, 410), 410);
}

TEST_F(ArtCacheTest, APictureOfOneColourServesEverySizeWithoutATexture) {
  const std::uint32_t id = ArtTable::intern("art/common/fader.svg");
  for (float size : {100.0f, 1500.0f, 3000.0f}) {
    cache_->need(id, {size, size * 0.66f});
    cache_->finishNeeds();
    const SvgCache::Picture* p = cache_->picture(id, {size, size * 0.66f});
    ASSERT_TRUE(p);
    EXPECT_TRUE(p->uniform);
    EXPECT_EQ(p->texture, nullptr);
    EXPECT_EQ(p->color[3], 255);
    EXPECT_EQ(p->color[0], 0) << "black";
    cache_->endFrame();
  }
  EXPECT_EQ(cache_->pixelCount(), 0u);
}

TEST_F(ArtCacheTest, ASceneArrivingDrawsWhatIsMadeAndWaitsForNothing) {
  frame("art/common/fader.svg", 1500);  // the scene before, with its fader
  const char* art = "art/shell/play_button.svg";
  const std::uint32_t id = ArtTable::intern(art);
  cache_->beginScene();
  cache_->prepare({{art, {300, 300}}});
  cache_->forgetOtherScenes();
  cache_->beginArrival();
  // The fader (one colour, no texture) is kept: drawn from the first frame.
  const SvgCache::Picture* fader = cache_->picture(ArtTable::intern("art/common/fader.svg"), {1500, 1000});
  ASSERT_TRUE(fader);
  EXPECT_TRUE(fader->uniform);
  EXPECT_EQ(fader->color[3], 255);
  // The button: its picture, or nothing at all while it is being made (never
  // the placeholder of missing art).
  cache_->need(id, {300, 300});
  cache_->finishNeeds();
  const SvgCache::Picture* p = cache_->picture(id, {300, 300});
  ASSERT_TRUE(p);
  EXPECT_FALSE(p->placeholder);
  if (!p->texture) {
    EXPECT_TRUE(p->uniform && p->color[3] == 0) << "drawn as nothing";
  }
  cache_->endFrame();
  cache_->collect(true);
  EXPECT_EQ(frame(art, 300), 300);
  cache_->collect(false);
  EXPECT_FALSE(cache_->arriving()) << "everything is in";
  // Out of an arrival a picture never made is waited for, as exact sizes are.
  EXPECT_EQ(frame("art/ads/ok_button.svg", 200), 200);
}

TEST_F(ArtCacheTest, TexturesOfTheSceneBeforeGoAfterTheLoadFrameAndCountUntilThen) {
  const Vec2 view{1500, 1000};
  ASSERT_EQ(frame("art/shell/background.svg", view), 1500);
  ASSERT_EQ(frame("art/shell/level_background.svg", view), 1500);
  const std::size_t held = cache_->pixelCount();
  ASSERT_GT(held, 0u);
  cache_->beginScene();
  cache_->forgetOtherScenes();  // the load frame: nothing destroyed yet
  EXPECT_EQ(cache_->pictureCount(), 0u);
  EXPECT_EQ(cache_->pixelCount(), held) << "still held until destroyed";
  for (int i = 0; i < 2; ++i) cache_->endFrame();  // at least one a frame
  EXPECT_EQ(cache_->pixelCount(), 0u);
}

TEST(RasterCache, APictureComesBackForTheSameFileAndWidthOnly) {
  SdlSystem system(0);
  TempDir dir;
  RasterCache cache(dir.str() + "/cache");
  const std::string art = dir.write("a.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="50">
<rect width="100" height="50" fill="#ff8000"/><circle cx="30" cy="25" r="20" fill="#0080ff"/></svg>)");
  std::string why;
  SDL_Surface* made = rasterizeArt(art, 400, why);
  ASSERT_TRUE(made) << why;
  cache.store(art, 400, made);
  SDL_Surface* back = cache.load(art, 400);
  ASSERT_TRUE(back);
  ASSERT_EQ(back->w, made->w);
  ASSERT_EQ(back->h, made->h);
  for (int y = 0; y < made->h; ++y)
    ASSERT_EQ(std::memcmp(static_cast<char*>(made->pixels) + y * made->pitch,
                          static_cast<char*>(back->pixels) + y * back->pitch, made->w * 4),
              0)
        << "row " << y;
  SDL_FreeSurface(back);
  EXPECT_EQ(cache.load(art, 401), nullptr) << "another width";
  // The art changes: the old picture is not used.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  dir.write("a.svg",
            R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="50"><rect width="100" height="50"/></svg>)");
  EXPECT_EQ(cache.load(art, 400), nullptr);
  // Small pictures are not worth keeping.
  SDL_Surface* small = rasterizeArt(art, 40, why);
  cache.store(art, 40, small);
  EXPECT_EQ(cache.load(art, 40), nullptr);
  SDL_FreeSurface(small);
  SDL_FreeSurface(made);
}

TEST(RasterCache, ADamagedEntryIsDroppedAndTheFolderIsKeptSmall) {
  SdlSystem system(0);
  TempDir dir;
  const std::string folder = dir.str() + "/cache";
  RasterCache cache(folder);
  std::string why;
  std::vector<std::string> arts;
  for (int i = 0; i < 4; ++i) {
    arts.push_back(
        dir.write("art" + std::to_string(i) + ".svg",
                  R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100"><circle cx="50" cy="50" r=")" +
                      std::to_string(10 + i * 10) + R"(" fill="#123456"/></svg>)"));
    SDL_Surface* s = rasterizeArt(arts.back(), 300, why);
    cache.store(arts.back(), 300, s);
    SDL_FreeSurface(s);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  std::vector<std::filesystem::path> entries;
  for (auto& e : std::filesystem::directory_iterator(folder)) entries.push_back(e.path());
  ASSERT_EQ(entries.size(), 4u);
  // Truncate one entry: it reads as missing and is deleted.
  for (auto& p : entries) {
    const auto size = std::filesystem::file_size(p);
    std::filesystem::resize_file(p, size / 2);
    break;
  }
  int loaded = 0;
  for (auto& a : arts)
    if (SDL_Surface* s = cache.load(a, 300)) {
      ++loaded;
      SDL_FreeSurface(s);
    }
  EXPECT_EQ(loaded, 3);
  std::size_t left = 0;
  std::uintmax_t bytes = 0;
  for (auto& e : std::filesystem::directory_iterator(folder)) {
    ++left;
    bytes += e.file_size();
  }
  EXPECT_EQ(left, 3u);
  // Over the limit: the least recently used go first.
  cache.prune(bytes - 1);
  std::uintmax_t after = 0;
  for (auto& e : std::filesystem::directory_iterator(folder)) after += e.file_size();
  EXPECT_LE(after, (bytes - 1) / 4 * 3);
  EXPECT_GT(after, 0u);
}

// A well-formed entry of a size the rasteriser never makes of that file at
// that width (a few bytes that would become a huge picture) is damage: it is
// deleted, not read, and the picture is drawn again.
TEST(RasterCache, AnEntryOfAnotherSizeThanThePictureIsDeleted) {
  SdlSystem system(0);
  TempDir dir;
  const std::string folder = dir.str() + "/cache";
  RasterCache cache(folder);
  const std::string art = dir.write("a.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="50">
<rect width="100" height="50" fill="#ff8000"/></svg>)");
  std::string why;
  SDL_Surface* made = rasterizeArt(art, 400, why);
  ASSERT_TRUE(made) << why;
  cache.store(art, 400, made);
  const std::filesystem::path entry = std::filesystem::directory_iterator(folder)->path();
  struct Case {
    const char* why;
    std::uint32_t w, h;
  } cases[] = {
      {"the raster caps", 4096, 3072},    // 24 bytes for 48 MiB
      {"past the caps", 8192, 8192},      // as far as the old reader went
      {"taller than the art", 400, 400},  // the art is 2:1
      {"wider than asked", 800, 400},
  };
  for (const Case& c : cases) {
    const std::uint32_t words[6] = {0x4352'5a46, 1, c.w, c.h, c.w * c.h, 0xff00ff00};
    std::ofstream(entry, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(words), sizeof words);
    EXPECT_EQ(cache.load(art, 400), nullptr) << c.why;
    EXPECT_FALSE(std::filesystem::exists(entry)) << c.why << ": deleted";
  }
  cache.store(art, 400, made);  // drawn again and stored: it reads back
  SDL_Surface* back = cache.load(art, 400);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->w, made->w);
  EXPECT_EQ(back->h, made->h);
  SDL_FreeSurface(back);
  SDL_FreeSurface(made);
}

}  // namespace fizz::test
