// RasterCache: pictures rasterised before, kept on disk so the next run
// need not rasterise them again (SVG rasterising is the slow part of
// showing a scene). Keyed by the art file (its path, size and change time)
// and the raster width; stored run-length encoded. Safe on any thread.
#pragma once

#include <cstdint>
#include <string>

struct SDL_Surface;

namespace fizz {

class RasterCache {
 public:
  static constexpr int kMinPixels = 128 * 128;             // smaller pictures rasterise fast enough
  static constexpr std::uintmax_t kMaxBytes = 256u << 20;  // pruned back to three quarters of this

  // folder "": defaultFolder(). An empty default (no home) turns the cache off.
  explicit RasterCache(std::string folder = {});

  // $FIZZ_CACHE_DIR; else $XDG_CACHE_HOME/<app>/art; else
  // ~/.cache/<app>/art (<app>: appIdentity().name); "" when no home folder is known.
  static std::string defaultFolder();

  bool enabled() const { return !folder_.empty(); }
  const std::string& folder() const { return folder_; }

  // The picture stored for this file as it is now at this width (RGBA), or nullptr.
  SDL_Surface* load(const std::string& file, int width) const;
  // Stores a picture (RGBA, at least kMinPixels); failures are quiet (it is only a cache).
  void store(const std::string& file, int width, SDL_Surface* picture) const;
  // Deletes the least recently used entries while the folder holds more
  // than maxBytes (down to three quarters of it).
  void prune(std::uintmax_t maxBytes = kMaxBytes) const;

 private:
  std::string entryPath(const std::string& file, int width) const;
  std::string folder_;
};

}  // namespace fizz
