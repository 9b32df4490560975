/*
 * Builds a small project in a temporary folder, runs the engine on it and reads the presented
 * frames back as pixels. A test writes its scenes, makes the engine, loads a scene, steps frames
 * and then captures; the presenter is created the first time one of these steps needs it.
 * Environment defaults are set during static initialisation, before any test can start SDL. Log
 * lines and script state outlive a single test, so both are reset around each one.
 */
#include "sdl/sdl_fixture.h"

#include <cstdlib>
#include <map>

#include "engine/backend/draw_list.h"

namespace fizz::test {
namespace {
// Every test of this binary runs on SDL's offscreen video driver and dummy
// audio, with the build's own cache of rasterised art, however it is run.
const bool kDrivers = [] {
  // The last argument, 0, keeps a value that is already set, so a run can still choose another
  // driver or cache folder.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("FIZZ_CACHE_DIR", FIZZ_TEST_CACHE_DIR, 0);
  return true;
}();
}  // namespace

// Takes ownership of the surface; the destructor frees it.
Picture::Picture(SDL_Surface* s) : surface_(s) {}
Picture::~Picture() {
  if (surface_) SDL_FreeSurface(surface_);
}

// Rows are stored from the top, so y is flipped: in a picture 100 high, y 0 is row 99. A point
// outside, or a missing surface, gives all zeros. The bytes are read as r, g, b, a, so the surface
// must hold four bytes a pixel in that order.
Rgba Picture::at(int x, int y) const {
  if (!surface_ || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return {};
  const int row = surface_->h - 1 - y;
  const auto* p =
      static_cast<const std::uint8_t*>(surface_->pixels) + static_cast<std::ptrdiff_t>(row) * surface_->pitch + x * 4;
  return {p[0], p[1], p[2], p[3]};
}

// Looks at every second pixel both ways, a quarter of the picture, and ignores alpha, so a detail
// one pixel wide can be missed.
int Picture::distinctColors() const {
  std::map<std::uint32_t, int> seen;
  for (int y = 0; y < height(); y += 2)
    for (int x = 0; x < width(); x += 2) {
      const Rgba c = at(x, y);
      seen[(c.r << 16) | (c.g << 8) | c.b]++;
    }
  return static_cast<int>(seen.size());
}

double Picture::commonestShare() const {
  std::map<std::uint32_t, int> seen;
  int total = 0, most = 0;
  for (int y = 0; y < height(); y += 2)
    for (int x = 0; x < width(); x += 2) {
      const Rgba c = at(x, y);
      most = std::max(most, ++seen[(c.r << 16) | (c.g << 8) | c.b]);
      ++total;
    }
  // A picture without pixels counts as all one colour, so a check that something was drawn fails
  // on it.
  return total ? static_cast<double>(most) / total : 1.0;
}

bool Picture::save(const std::string& path) const {
  std::string why;
  return surface_ && savePng(surface_, path, why);
}

// Old log lines are thrown away and the once-only warnings armed again, so that a test can count
// its own.
void SdlTest::SetUp() {
  registerGameScripts();
  ScriptRegistry::instance().resetAllState();
  Log::take();
  Log::resetOnce();
}

void SdlTest::TearDown() {
  presenter_.reset();
  engine_.reset();
  ScriptRegistry::instance().resetAllState();
}

std::vector<std::string> SdlTest::dataDirs() const {
  return {dir_.str(), FIZZ_SOURCE_DIR, std::string(FIZZ_BINARY_DIR) + "/generated"};
}

// Files are numbered, so scene names need not be valid file names. The names go into the JSON
// unescaped and must not hold quotes or backslashes.
void SdlTest::writeProject(const std::vector<std::pair<std::string, std::string>>& scenes) {
  std::string list;
  int i = 0;
  for (const auto& [name, text] : scenes) {
    const std::string file = "scenes/test_" + std::to_string(i++) + ".json";
    dir_.write(file, text);
    if (!list.empty()) list += ",";
    list += "{\"name\": \"" + name + "\", \"file\": \"" + file + "\"}";
  }
  dir_.write("scenes/project.json", "{\"scenes\": [" + list + "], \"sortingLayers\": [\"Default\", \"Front\"]}");
}

bool SdlTest::makeEngine(Vec2 windowPixels) {
  // The old presenter goes too, and the next use makes a new one.
  presenter_.reset();
  engine_.reset();
  EngineConfig cfg;
  cfg.dataDirs = dataDirs();
  cfg.windowSize = windowPixels;
  engine_ = std::make_unique<Engine>(cfg);
  engine_->setWindowSize(windowPixels);
  return engine_->loadProject();
}

PicturePresenter& SdlTest::presenter() {
  if (!presenter_) {
    std::string why;
    // The lambda copies the list, because the presenter keeps it after this function returns.
    const auto dirs = dataDirs();
    presenter_ = PicturePresenter::create([dirs](const std::string& rel) { return findDataFile(dirs, rel); }, why);
    EXPECT_TRUE(presenter_) << why;
  }
  return *presenter_;
}

void SdlTest::frames(int n) {
  for (int i = 0; i < n; ++i) e().step(1.0f / 60);
  presenter().present(e().drawList());
}

Picture SdlTest::capture() {
  std::string why;
  SDL_Surface* s = presenter().capture(why);
  EXPECT_TRUE(s) << why;
  return Picture(s);
}

int SdlTest::warningsMentioning(const std::string& text) {
  // Log::take empties the log, so lines are collected in log_ and a second question still sees the
  // earlier ones.
  for (auto& l : Log::take()) log_.push_back(l);
  int n = 0;
  for (auto& l : log_)
    if (l.level != LogLevel::Debug && l.text.find(text) != std::string::npos) ++n;
  return n;
}

std::string cameraObject(const std::string& background) {
  return R"({"name": "Main Camera", "position": [0, 0, -10], "components": [{"type": "Camera", "size": 3, "background": ")" +
         background + R"("}]})";
}

}  // namespace fizz::test
