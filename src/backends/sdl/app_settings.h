// AppSettings: what the desktop app itself remembers between runs — window
// size, fullscreen and mute — apart from the game's own settings. They live
// in the "app" subfolder of the game's data folder (the settings file name
// is fixed), or in memory when there is no home folder.
#pragma once

#include <memory>
#include <string>

#include "engine/math.h"
#include "engine/settings.h"

namespace fizz {

class AppSettings {
 public:
  static constexpr int kDefaultWidth = 1200, kDefaultHeight = 800;  // window points
  static constexpr int kMinSide = 160;

  // folder "": <Settings::defaultFolder()>/app.
  explicit AppSettings(std::string folder = {});
  static std::unique_ptr<AppSettings> inMemory();

  // Window size in points, kept within kMinSide..32768 on each side.
  Vec2 windowSize() const;
  void setWindowSize(int width, int height);
  bool fullscreen() const { return settings_->getInt("Fullscreen", 0) != 0; }
  void setFullscreen(bool on) { settings_->setInt("Fullscreen", on ? 1 : 0); }
  bool muted() const { return settings_->getInt("Muted", 0) != 0; }
  void setMuted(bool on) { settings_->setInt("Muted", on ? 1 : 0); }

  Settings& settings() { return *settings_; }

 private:
  explicit AppSettings(std::unique_ptr<Settings> s) : settings_(std::move(s)) {}
  std::unique_ptr<Settings> settings_;
};

}  // namespace fizz
