// The browser backend: what the page offers the engine. The page's own
// script (library_fizz.js) owns the canvas, the pictures, the audio
// elements, the pointer and the storage; these classes hand it the frame's
// draw list, the sound calls and the settings file, and nothing else.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/backend/draw_list.h"
#include "engine/backend/presenter.h"
#include "engine/services.h"
#include "engine/settings.h"
#include "engine/sound.h"

namespace fizz {

// Draws the draw list into the page's canvas: SVG pictures rasterised by
// the page once at their drawn size, text through the canvas's fillText.
// Only what changed since the last frame is drawn again: each item is
// compared with the one drawn at its place in the last list, and the
// rectangles of those that differ (where they were, where they are) are
// cleared and drawn over by every item that touches them.
class WebPresenter : public Presenter {
 public:
  void present(const DrawList& list) override;
  // The page saves its canvas itself (the test reads it as a data URL).
  bool screenshot(const std::string& pngPath, std::string& error) override;
  // Pictures left out of the last frame drawn (still decoding).
  int missingPictures() const { return missing_; }

  struct Box {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // pixels, bottom left origin
    bool empty() const { return !(x1 > x0 && y1 > y0); }
    bool touches(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
  };

 private:
  struct Drawn {
    DrawItem item;
    std::size_t textHash = 0;
    Box box;                  // what its drawing can cover
    bool incomplete = false;  // its picture was still decoding: drawn again next frame
  };
  Box boxOf(const DrawItem& item, std::string_view text) const;
  void damage(Box b);

  std::vector<bool> named_;  // art ids the page knows the URL of
  std::vector<Drawn> last_, now_;
  std::vector<Box> damage_;
  std::vector<float> rects_;
  Viewport lastViewport_;
  Vec2 lastWindow_{0, 0};
  Color lastClear_;
  bool drawnOnce_ = false;
  bool full_ = false;
  int missing_ = 0;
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
  // Has the page fetch and decode every registered clip in the background,
  // so no clip's first play waits for it.
  void decodeAllClips();
  // While silent the clock runs but nothing is played (the bot's run of the
  // whole game within one call would ask for every sound at once).
  void setSilent(bool silent) { silent_ = silent; }

 private:
  bool silent_ = false;
};

// Links open in a new tab; a page cannot quit, so quitting goes back in the
// browser's history (nothing happens when there is nothing before).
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
  // Stores the file when it changed since the last call (seen from the
  // settings' values first: the file is read only then, not every frame).
  void sync(const Settings& settings);

 private:
  std::string last_;
  std::map<std::string, int, std::less<>> lastValues_;
  bool synced_ = false;
  bool asideKept_ = false;
};

// URL of a data file for the page: its path below the data folder.
std::string webUrlOf(const std::string& dataPath);
inline constexpr const char* kWebDataDir = "/data";

}  // namespace fizz
