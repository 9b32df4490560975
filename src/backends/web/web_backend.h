// The browser backend: what the page offers the engine. The page's own
// script (library_fizz.js) owns the canvas, the pictures, the audio
// elements, the pointer and the storage; these classes hand it the frame's
// draw list, the sound calls and the settings file, and nothing else.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/backend/presenter.h"
#include "engine/services.h"
#include "engine/sound.h"

namespace fizz {

// Draws the draw list into the page's canvas: SVG pictures by URL (the
// browser rasterises them), text through the canvas's fillText.
class WebPresenter : public Presenter {
 public:
  void present(const DrawList& list) override;
  // The page saves its canvas itself (the test reads it as a data URL).
  bool screenshot(const std::string& pngPath, std::string& error) override;

 private:
  std::vector<bool> named_;  // art ids the page knows the URL of
};

// The null backend's clock (a clip plays for its registered length, so the
// game sees the same sounds end as in every other build) plus the browser's
// audio elements playing the generated clips.
class WebAudio : public NullAudio {
 public:
  void play(SoundSource& source) override;
  void stop(SoundSource& source) override;
  void playOnce(SoundSource& source, const SoundClip& clip, float volumeScale) override;
  void release(SoundSource& source) override;
  void update(float dt) override;
  void setPaused(bool paused) override;
};

// Links open in a new tab; a page cannot quit, so quitting asks the page to
// show the start again.
class WebServices : public Services {
 public:
  void openUrl(const std::string& url) override;
  void quit() override;
  bool internetReachable() const override;
};

// The game's settings file lives in the page's storage: copied into the
// in-memory file system before the engine's Settings reads it, and copied
// back in one storage write whenever the engine has replaced it (the
// engine writes a temporary and renames it, so the file is always whole).
class WebSettingsMirror {
 public:
  static constexpr const char* kFolder = "/settings";
  // The storage keys carry the game's name (appIdentity()): "<name>/settings.json".
  static std::string storageKey();
  static std::string damagedKey() { return storageKey() + ".damaged"; }
  // Restores the file from storage (nothing stored: no file).
  void restore();
  // Stores the file when it changed since the last call.
  void sync();

 private:
  std::string last_;
  bool asideKept_ = false;
};

// URL of a data file for the page: its path below the data folder.
std::string webUrlOf(const std::string& dataPath);
inline constexpr const char* kWebDataDir = "/data";

}  // namespace fizz
