// Disk cache of rasterised art. An entry: "FZRC", version, width, height,
// then runs of 32-bit pixels: a count word (high bit: literal pixels
// follow; else one pixel repeated). Every length is checked on reading, and
// the picture's size against the raster caps and the size the rasteriser
// makes of that file at that width; a bad entry is deleted and the picture
// rasterised again. Entries are
// written to a temporary name and renamed, so parallel runs never read
// half a file.
#include "backends/sdl/raster_cache.h"

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <vector>

#include "engine/app_identity.h"
#include "backends/sdl/svg_raster.h"

namespace fizz {
namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t kMagic = 0x4352'5a46;  // "FZRC"
constexpr std::uint32_t kVersion = 1;          // raise when the rasteriser's output changes (seams, format)
constexpr std::uint32_t kLiteral = 0x8000'0000u;

std::uint64_t fnv1a(const std::string& s, std::uint64_t h = 1469598103934665603ull) {
  for (unsigned char c : s) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

}  // namespace

std::string RasterCache::defaultFolder() {
  if (const char* d = std::getenv("FIZZ_CACHE_DIR"); d && *d) return d;
  const std::string& app = appIdentity().name;
  if (const char* x = std::getenv("XDG_CACHE_HOME"); x && x[0] == '/') return std::string(x) + "/" + app + "/art";
  if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.cache/" + app + "/art";
  return {};
}

RasterCache::RasterCache(std::string folder) : folder_(folder.empty() ? defaultFolder() : std::move(folder)) {}

std::string RasterCache::entryPath(const std::string& file, int width) const {
  std::error_code ec;
  const auto size = fs::file_size(file, ec);
  if (ec) return {};
  const auto time = fs::last_write_time(file, ec);
  if (ec) return {};
  const std::string id = fs::absolute(file, ec).string() + '\n' + std::to_string(size) + '\n' +
                         std::to_string(time.time_since_epoch().count()) + '\n' + std::to_string(width) + '\n' +
                         std::to_string(kVersion);
  char name[32];
  std::snprintf(name, sizeof name, "%016llx.fzrc", static_cast<unsigned long long>(fnv1a(id)));
  return folder_ + "/" + name;
}

SDL_Surface* RasterCache::load(const std::string& file, int width) const {
  if (!enabled()) return nullptr;
  const std::string path = entryPath(file, width);
  if (path.empty()) return nullptr;
  std::ifstream in(path, std::ios::binary);
  if (!in) return nullptr;
  std::vector<char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();
  auto bad = [&]() -> SDL_Surface* {
    std::error_code ec;
    fs::remove(path, ec);
    return nullptr;
  };
  std::uint32_t head[4];
  if (data.size() < sizeof head) return bad();
  std::memcpy(head, data.data(), sizeof head);
  // The picture must be one the rasteriser could have made of this file at
  // this width: within its caps and the file's own bounds. Anything else is
  // a damaged entry, however well formed its runs.
  const std::uint32_t w32 = head[2], h32 = head[3];
  int maxW = 0, maxH = 0;
  if (head[0] != kMagic || head[1] != kVersion || w32 > static_cast<std::uint32_t>(kMaxRasterSide) ||
      h32 > static_cast<std::uint32_t>(kMaxRasterSide))
    return bad();
  const int w = static_cast<int>(w32), h = static_cast<int>(h32);
  if (!rasterSizeAllowed(w, h) || !rasterBounds(file, width, maxW, maxH) || w > maxW || h > maxH) return bad();
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return nullptr;
  if (s->pitch != w * 4) {  // never for 32-bit pixels; the runs below assume packed rows
    SDL_FreeSurface(s);
    return nullptr;
  }
  auto* pixels = static_cast<std::uint32_t*>(s->pixels);
  const std::size_t total = static_cast<std::size_t>(w) * h;
  std::size_t at = sizeof head, out = 0;
  while (out < total) {
    std::uint32_t word;
    if (at + 4 > data.size()) break;
    std::memcpy(&word, data.data() + at, 4);
    at += 4;
    const std::size_t n = word & ~kLiteral;
    if (n == 0 || n > total - out) break;
    if (word & kLiteral) {
      if (at + n * 4 > data.size()) break;
      std::memcpy(pixels + out, data.data() + at, n * 4);
      at += n * 4;
    } else {
      if (at + 4 > data.size()) break;
      std::uint32_t p;
      std::memcpy(&p, data.data() + at, 4);
      at += 4;
      std::fill_n(pixels + out, n, p);
    }
    out += n;
  }
  if (out != total || at != data.size()) {
    SDL_FreeSurface(s);
    return bad();
  }
  // Mark it as recently used, for pruning.
  std::error_code ec;
  fs::last_write_time(path, fs::file_time_type::clock::now(), ec);
  return s;
}

void RasterCache::store(const std::string& file, int width, SDL_Surface* s) const {
  if (!enabled() || !s || s->format->format != SDL_PIXELFORMAT_RGBA32 || s->w * s->h < kMinPixels) return;
  const std::string path = entryPath(file, width);
  if (path.empty()) return;
  std::vector<std::uint32_t> words;
  words.reserve(static_cast<std::size_t>(s->w) * s->h / 4 + 8);
  words.insert(words.end(), {kMagic, kVersion, static_cast<std::uint32_t>(s->w), static_cast<std::uint32_t>(s->h)});
  if (s->pitch != s->w * 4) return;
  const auto* row = static_cast<const std::uint32_t*>(s->pixels);
  // Runs of three or more equal pixels are stored once; the rest literally.
  const std::size_t total = static_cast<std::size_t>(s->w) * s->h;
  std::size_t i = 0;
  while (i < total) {
    std::size_t run = 1;
    while (i + run < total && row[i + run] == row[i] && run < 0x7fff'ffff) ++run;
    if (run >= 3) {
      words.push_back(static_cast<std::uint32_t>(run));
      words.push_back(row[i]);
      i += run;
      continue;
    }
    std::size_t j = i;
    while (j < total && (j + 2 >= total || !(row[j] == row[j + 1] && row[j] == row[j + 2])) && j - i < 0x7fff'ffff) ++j;
    words.push_back(static_cast<std::uint32_t>(j - i) | kLiteral);
    words.insert(words.end(), row + i, row + j);
    i = j;
  }
  std::error_code ec;
  fs::create_directories(folder_, ec);
  thread_local std::mt19937_64 rng{std::random_device{}()};
  const std::string tmp = path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(rng());
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) return;
    out.write(reinterpret_cast<const char*>(words.data()), static_cast<std::streamsize>(words.size() * 4));
    if (!out) {
      out.close();
      fs::remove(tmp, ec);
      return;
    }
  }
  fs::rename(tmp, path, ec);
  if (ec) fs::remove(tmp, ec);
}

void RasterCache::prune(std::uintmax_t maxBytes) const {
  if (!enabled()) return;
  std::error_code ec;
  struct Entry {
    fs::path path;
    std::uintmax_t bytes;
    fs::file_time_type time;
  };
  std::vector<Entry> entries;
  std::uintmax_t total = 0;
  for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->path().extension() != ".fzrc" && it->path().string().find(".fzrc.tmp-") == std::string::npos) continue;
    const auto bytes = it->file_size(ec);
    const auto time = it->last_write_time(ec);
    if (ec) {
      ec.clear();
      continue;
    }
    entries.push_back({it->path(), bytes, time});
    total += bytes;
  }
  if (total <= maxBytes) return;
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.time < b.time; });
  for (const Entry& e : entries) {
    if (total <= maxBytes / 4 * 3) break;
    if (fs::remove(e.path, ec)) total -= e.bytes;
  }
}

}  // namespace fizz
