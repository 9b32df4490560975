// Fixture of the SDL backend tests: a temporary data folder in front of the
// source tree and the build's generated assets (so test scenes use the real
// art and sounds), an engine with every game script, and a picture
// presenter whose frames the tests read back pixel by pixel.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/script.h"
#include "backends/sdl/art_requests.h"
#include "backends/sdl/sdl_presenter.h"
#include "support/temp_dir.h"

namespace fizz::test {

struct Rgba {
  std::uint8_t r = 0, g = 0, b = 0, a = 0;
  bool operator==(const Rgba&) const = default;
};

// A frame read back from a presenter; y counts from the bottom, like the
// core's screen coordinates.
class Picture {
 public:
  Picture() = default;
  explicit Picture(SDL_Surface* s);
  ~Picture();
  Picture(Picture&& o) noexcept : surface_(o.surface_) { o.surface_ = nullptr; }
  Picture& operator=(Picture&& o) noexcept {
    std::swap(surface_, o.surface_);
    return *this;
  }
  bool ok() const { return surface_ != nullptr; }
  int width() const { return surface_ ? surface_->w : 0; }
  int height() const { return surface_ ? surface_->h : 0; }
  Rgba at(int x, int yFromBottom) const;
  Rgba at(Vec2 screen) const { return at(static_cast<int>(screen.x), static_cast<int>(screen.y)); }
  // Distinct colours and the share of the most common one.
  int distinctColors() const;
  double commonestShare() const;
  bool save(const std::string& path) const;
  SDL_Surface* surface() const { return surface_; }

 private:
  SDL_Surface* surface_ = nullptr;
};

inline bool isMagenta(Rgba c) { return c.r > 230 && c.g < 30 && c.b > 230; }

class SdlTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes scenes/project.json listing one scene per (name, file text).
  void writeProject(const std::vector<std::pair<std::string, std::string>>& scenes);
  // A new engine on the data folders (the temporary one first), with the
  // project loaded; false when no scenes/project.json is found.
  bool makeEngine(Vec2 windowPixels = {1500, 1000});
  Engine& e() { return *engine_; }
  PicturePresenter& presenter();
  // Steps `n` frames of 1/60 s and presents the last.
  void frames(int n);
  Picture capture();
  std::vector<std::string> dataDirs() const;
  int warningsMentioning(const std::string& text);

  TempDir dir_;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<PicturePresenter> presenter_;
  std::vector<LogLine> log_;
};

// A camera at z -10 with half-height 3 and this background.
std::string cameraObject(const std::string& background = "#8fd3f4");

}  // namespace fizz::test
