// SVG rasterising through SDL2_image (its built-in SVG reader), plus the
// pictures made in code. Nothing here touches a renderer, so the art
// workers call it freely.
#include "backends/sdl/svg_raster.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/art_file.h"

namespace fizz {
namespace {

bool endsWith(const std::string& s, const char* suffix) {
  const std::size_t n = std::char_traits<char>::length(suffix);
  if (s.size() < n) return false;
  for (std::size_t i = 0; i < n; ++i)
    if (std::tolower(static_cast<unsigned char>(s[s.size() - n + i])) != suffix[i]) return false;
  return true;
}

// The size a PNG's header names, or false when the file is no PNG.
bool pngHeaderSize(const std::string& file, std::uint32_t& w, std::uint32_t& hh) {
  std::ifstream in(file, std::ios::binary);
  unsigned char h[24] = {};
  if (!in.read(reinterpret_cast<char*>(h), sizeof h)) return false;  // the reader says what is wrong
  static const unsigned char kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (std::memcmp(h, kPng, 8) != 0) return false;
  auto be = [&](int at) {
    return static_cast<std::uint32_t>(h[at]) << 24 | static_cast<std::uint32_t>(h[at + 1]) << 16 |
           static_cast<std::uint32_t>(h[at + 2]) << 8 | h[at + 3];
  };
  w = be(16);
  hh = be(20);
  return true;
}

bool pngSizeAllowed(std::uint32_t w, std::uint32_t hh) {
  return w <= static_cast<std::uint32_t>(kMaxRasterSide) && hh <= static_cast<std::uint32_t>(kMaxRasterSide) &&
         rasterSizeAllowed(static_cast<int>(w), static_cast<int>(hh));
}

// The header of a PNG names its size: a picture too large to hold is
// refused before it is decoded. Other formats are checked once decoded.
bool pictureSizeAllowed(const std::string& file, std::string& why) {
  std::uint32_t w = 0, hh = 0;
  if (!pngHeaderSize(file, w, hh) || pngSizeAllowed(w, hh)) return true;
  why = "the picture is " + std::to_string(w) + " x " + std::to_string(hh) + " pixels, over the raster size cap";
  return false;
}

// The bounds the SVG reader is given for a picture of this natural size.
void svgBounds(Vec2 natural, int& width, int& height) {
  width = std::clamp(width, 1, kMaxRasterSide);
  // The reader scales to fit both bounds: whatever size it finds in the
  // file, the picture is at most width x height.
  height = static_cast<int>(
      std::clamp(std::ceil(static_cast<double>(width) * natural.y / natural.x) + 1, 1.0,
                 std::min<double>(kMaxRasterSide, static_cast<double>(kMaxRasterPixels) / width + 1)));
}

}  // namespace

bool rasterSizeAllowed(int width, int height) {
  return width > 0 && height > 0 && width <= kMaxRasterSide && height <= kMaxRasterSide &&
         static_cast<long long>(width) * height <= kMaxRasterPixels;
}

int rasterWidth(Vec2 natural, Vec2 pixelSize) {
  if (!(natural.x > 0) || !(natural.y > 0)) natural = {1, 1};
  const float px = std::isfinite(pixelSize.x) ? std::max(pixelSize.x, 1.0f) : 1.0f;
  const float py = std::isfinite(pixelSize.y) ? std::max(pixelSize.y, 1.0f) : 1.0f;
  const float scale = std::max(px / natural.x, py / natural.y);
  // Widest allowed so that neither side nor the pixel count passes its limit.
  const float aspect = natural.x / natural.y;
  const float maxWidth = std::min({static_cast<float>(kMaxRasterSide), kMaxRasterSide * aspect,
                                   std::sqrt(static_cast<float>(kMaxRasterPixels) * aspect)});
  const float wanted = std::min(std::ceil(natural.x * scale - 0.01f), maxWidth);
  return std::max(1, static_cast<int>(wanted));
}

bool rasterBounds(const std::string& file, int width, int& maxWidth, int& maxHeight) {
  if (endsWith(file, ".svg")) {
    Vec2 natural{1, 1};
    if (!svgNaturalSize(file, natural)) return false;
    maxWidth = width;
    svgBounds(natural, maxWidth, maxHeight);
    return true;
  }
  std::uint32_t w = 0, h = 0;
  if (pngHeaderSize(file, w, h)) {
    if (!pngSizeAllowed(w, h)) return false;
    maxWidth = static_cast<int>(w);
    maxHeight = static_cast<int>(h);
    return true;
  }
  maxWidth = maxHeight = kMaxRasterSide;
  return true;
}

SDL_Surface* rasterizeArt(const std::string& file, int width, std::string& why) {
  // Files past the caps, and SVG files with no sized <svg> element (SDL_image's
  // reader leaks what it parsed when it finds no picture), are turned away first.
  if (why = checkArtFile(file); !why.empty()) return nullptr;
  const bool svg = endsWith(file, ".svg");
  Vec2 natural{1, 1};
  if (svg && !svgNaturalSize(file, natural)) {
    why = "not an SVG picture with a size (no <svg> element with width and height or a viewBox)";
    return nullptr;
  }
  if (!svg && !pictureSizeAllowed(file, why)) return nullptr;
  int height = 0;
  svgBounds(natural, width, height);
  SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
  if (!rw) {
    why = SDL_GetError();
    return nullptr;
  }
  SDL_Surface* s = nullptr;
  if (svg) {
    s = IMG_LoadSizedSVG_RW(rw, width, height);
    SDL_RWclose(rw);
  } else {
    s = IMG_Load_RW(rw, 1);
  }
  if (!s) {
    why = IMG_GetError();
    if (why.empty()) why = "not a picture SDL_image can read";
    return nullptr;
  }
  if (s->w <= 0 || s->h <= 0) {
    SDL_FreeSurface(s);
    why = "the picture has no size";
    return nullptr;
  }
  if (!rasterSizeAllowed(s->w, s->h)) {
    why = "the picture came out at " + std::to_string(s->w) + " x " + std::to_string(s->h) +
          " pixels, over the raster size cap";
    SDL_FreeSurface(s);
    return nullptr;
  }
  if (s->format->format != SDL_PIXELFORMAT_RGBA32) {
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    if (!c) {
      why = SDL_GetError();
      return nullptr;
    }
    s = c;
  }
  return s;
}

bool fillSeams(SDL_Surface* s) {
  if (!s || s->format->format != SDL_PIXELFORMAT_RGBA32 || s->w * s->h < kSeamMinPixels) return false;
  const std::size_t limit = static_cast<std::size_t>(kSeamShare * s->w * s->h);
  std::size_t seams = 0;
  for (int y = 0; y < s->h; ++y) {
    const auto* row = static_cast<const Uint8*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch;
    for (int x = 0; x < s->w; ++x) {
      const Uint8 a = row[x * 4 + 3];
      if (a == 255) continue;
      if (a < 32 || ++seams > limit) return false;  // a real hole, or too much see-through
    }
  }
  if (seams == 0) return false;
  for (int y = 0; y < s->h; ++y) {
    auto* row = static_cast<Uint8*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch;
    for (int x = 0; x < s->w; ++x) row[x * 4 + 3] = 255;
  }
  return true;
}

bool surfaceOpaque(SDL_Surface* s) {
  if (!s || s->format->format != SDL_PIXELFORMAT_RGBA32) return false;
  for (int y = 0; y < s->h; ++y) {
    const auto* row = static_cast<const Uint8*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch;
    for (int x = 0; x < s->w; ++x)
      if (row[x * 4 + 3] != 255) return false;
  }
  return true;
}

bool surfaceUniform(SDL_Surface* s, unsigned char rgba[4]) {
  if (!s || s->format->format != SDL_PIXELFORMAT_RGBA32 || s->w <= 0 || s->h <= 0) return false;
  const auto* first = static_cast<const Uint8*>(s->pixels);
  for (int y = 0; y < s->h; ++y) {
    const auto* row = static_cast<const Uint8*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch;
    for (int x = 0; x < s->w; ++x)
      if (std::memcmp(row + x * 4, first, 4) != 0) return false;
  }
  std::memcpy(rgba, first, 4);
  return true;
}

ReadyPicture readyForTexture(SDL_Surface* rgba) {
  ReadyPicture r;
  if (!rgba) return r;
  r.width = rgba->w;
  r.height = rgba->h;
  if (surfaceUniform(rgba, r.color)) {
    r.uniform = true;
    SDL_FreeSurface(rgba);
    return r;
  }
  r.opaque = surfaceOpaque(rgba);
  r.surface = SDL_ConvertSurfaceFormat(rgba, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(rgba);
  return r;
}

SDL_Surface* makeSoftDot(int size) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return nullptr;
  const float c = (size - 1) * 0.5f, r = size * 0.5f;
  for (int y = 0; y < size; ++y) {
    auto* row = static_cast<Uint8*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch;
    for (int x = 0; x < size; ++x) {
      const float d = std::sqrt((x - c) * (x - c) + (y - c) * (y - c)) / r;
      // Solid core, then a smooth fall to nothing at the rim.
      const float t = std::clamp((d - 0.45f) / 0.55f, 0.0f, 1.0f);
      const float a = 1 - t * t * (3 - 2 * t);
      row[x * 4 + 0] = row[x * 4 + 1] = row[x * 4 + 2] = 255;
      row[x * 4 + 3] = static_cast<Uint8>(std::lround(a * 255));
    }
  }
  return s;
}

SDL_Surface* makePlaceholder(int size) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return nullptr;
  const int cell = std::max(1, size / 8), frame = std::max(1, size / 32);
  for (int y = 0; y < size; ++y) {
    auto* row = static_cast<Uint8*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch;
    for (int x = 0; x < size; ++x) {
      Uint8 r = 255, g = 0, b = 255;  // magenta
      if (((x / cell) + (y / cell)) % 2) r = g = b = 255;
      const bool edge = x < frame || y < frame || x >= size - frame || y >= size - frame;
      const bool cross = std::abs(x - y) < frame || std::abs(x + y - (size - 1)) < frame;
      if (edge || cross) r = g = b = 40;
      row[x * 4 + 0] = r;
      row[x * 4 + 1] = g;
      row[x * 4 + 2] = b;
      row[x * 4 + 3] = 255;
    }
  }
  return s;
}

}  // namespace fizz
