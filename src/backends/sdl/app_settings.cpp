// The app's own settings on the engine's settings file format.
#include "backends/sdl/app_settings.h"

#include <algorithm>

namespace fizz {
namespace {
// Opens the store behind the app's settings and keeps the window size usable: sides are clamped
// when written and checked again when read, because the stored numbers may be out of range.
constexpr int kMaxSide = 32768;
}

AppSettings::AppSettings(std::string folder) {
  if (folder.empty()) {
    const std::string base = Settings::defaultFolder();
    if (!base.empty()) folder = base + "/app";
  }
  settings_ = folder.empty() ? Settings::inMemory() : std::make_unique<Settings>(folder);
}

std::unique_ptr<AppSettings> AppSettings::inMemory() {
  return std::unique_ptr<AppSettings>(new AppSettings(Settings::inMemory()));
}

Vec2 AppSettings::windowSize() const {
  int w = settings_->getInt("WindowWidth", kDefaultWidth), h = settings_->getInt("WindowHeight", kDefaultHeight);
  // One bad side discards both: a stored 100 x 900 reads as 1200 x 800.
  if (w < kMinSide || w > kMaxSide || h < kMinSide || h > kMaxSide) {
    w = kDefaultWidth;
    h = kDefaultHeight;
  }
  return {static_cast<float>(w), static_cast<float>(h)};
}

void AppSettings::setWindowSize(int width, int height) {
  width = std::clamp(width, kMinSide, kMaxSide);
  height = std::clamp(height, kMinSide, kMaxSide);
  // A clamped side is never -1, so a width not stored yet is written; an unchanged one is not.
  if (settings_->getInt("WindowWidth", -1) != width) settings_->setInt("WindowWidth", width);
  if (settings_->getInt("WindowHeight", -1) != height) settings_->setInt("WindowHeight", height);
}

}  // namespace fizz
