// SVG rasterising through SDL2_image (its built-in SVG reader), plus the
// pictures made in code. Nothing here touches a renderer, so the art
// workers call it freely.
#include "platform/sdl/svg_raster.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace fizz {
namespace {

// Reads one attribute of the <svg ...> head as a number ("100", "100px").
float attribute(const std::string& head, const char* name) {
  // Returns 0 for an attribute that is absent, not a number or a percentage, so the caller needs
  // only one test. Units are ignored: both "100" and "100px" give 100.
  for (const char quote : {'"', '\''}) {
    const std::string key = std::string(name) + "=" + quote;
    std::size_t at = 0;
    while ((at = head.find(key, at)) != std::string::npos) {
      // A whole attribute name, not the tail of another ("stroke-width").
      if (at == 0 || std::isspace(static_cast<unsigned char>(head[at - 1]))) {
        const char* start = head.c_str() + at + key.size();
        char* end = nullptr;
        const float v = std::strtof(start, &end);
        if (end == start || *end == '%') return 0;  // percentages: fall back to the viewBox
        return v;
      }
      // Steps past the rejected match; without this the search would find it again forever.
      at += key.size();
    }
  }
  return 0;
}

// Only the file name is lowered, so the suffix must be given in lower case. "LOCK.SVG" then
// matches ".svg".
bool endsWith(const std::string& s, const char* suffix) {
  const std::size_t n = std::char_traits<char>::length(suffix);
  if (s.size() < n) return false;
  for (std::size_t i = 0; i < n; ++i)
    if (std::tolower(static_cast<unsigned char>(s[s.size() - n + i])) != suffix[i]) return false;
  return true;
}

}  // namespace

bool svgNaturalSize(const std::string& file, Vec2& out) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  // Only the first 4096 bytes are searched, so the whole opening <svg> tag must end within them. A
  // shorter file is fine, as gcount() trims the buffer to what was read.
  std::string text(4096, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<std::size_t>(in.gcount()));
  const std::size_t svg = text.find("<svg");
  const std::size_t end = svg == std::string::npos ? std::string::npos : text.find('>', svg);
  if (end == std::string::npos) return false;
  const std::string head = text.substr(svg + 4, end - svg - 4);
  float w = attribute(head, "width"), h = attribute(head, "height");
  // Written as a negated test so that NaN fails too. If either side is unusable, both are taken
  // from the viewBox, which keeps the proportions consistent.
  if (!(w > 0 && h > 0)) {
    std::size_t vb = head.find("viewBox=");
    if (vb != std::string::npos) {
      // Skips the eight characters of viewBox= and the opening quote. "0 0 24 12" gives w 24 and h
      // 12, and reading stops at the closing quote.
      std::string nums = head.substr(vb + 9);
      std::replace(nums.begin(), nums.end(), ',', ' ');
      std::istringstream s(nums);
      float x = 0, y = 0;
      s >> x >> y >> w >> h;
    }
  }
  // out is written only on success, so a caller's default survives a failure.
  if (!(w > 0 && h > 0) || !std::isfinite(w) || !std::isfinite(h)) return false;
  out = {w, h};
  return true;
}

int rasterWidth(Vec2 natural, Vec2 pixelSize) {
  if (!(natural.x > 0) || !(natural.y > 0)) natural = {1, 1};
  const float px = std::isfinite(pixelSize.x) ? std::max(pixelSize.x, 1.0f) : 1.0f;
  const float py = std::isfinite(pixelSize.y) ? std::max(pixelSize.y, 1.0f) : 1.0f;
  // The larger ratio makes the picture cover both sides. A 200 by 100 picture shown at 50 by 50
  // has ratios 0.25 and 0.5, so it is made 100 wide and 50 high.
  const float scale = std::max(px / natural.x, py / natural.y);
  // Widest allowed so that neither side passes the limit.
  const float maxWidth = std::min<float>(kMaxRasterSide, kMaxRasterSide * natural.x / natural.y);
  // The small allowance absorbs float error, so 100.005 gives 100 and not 101.
  const float wanted = std::min(std::ceil(natural.x * scale - 0.01f), maxWidth);
  // A very tall, thin picture can have a limit below 1, which the cast would turn into 0.
  return std::max(1, static_cast<int>(wanted));
}

// The caller owns the returned surface, which is in RGBA32 whatever the file held. The width
// matters only for SVG files.
SDL_Surface* rasterizeArt(const std::string& file, int width, std::string& why) {
  // SDL_image's SVG reader leaks what it parsed when it finds no picture;
  // a file with no sized <svg> element is turned away first.
  Vec2 natural;
  if (endsWith(file, ".svg") && !svgNaturalSize(file, natural)) {
    why = "not an SVG picture with a size (no <svg> element with width and height or a viewBox)";
    return nullptr;
  }
  SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
  if (!rw) {
    why = SDL_GetError();
    return nullptr;
  }
  SDL_Surface* s = nullptr;
  if (endsWith(file, ".svg")) {
    // Height 0 lets SDL_image derive it from the aspect. This call leaves the stream open, so it
    // is closed here, while IMG_Load_RW closes it itself because of its second argument.
    s = IMG_LoadSizedSVG_RW(rw, width, 0);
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
  // RGBA32 puts alpha in byte 3 of each pixel on either byte order, which the pixel loops below
  // rely on.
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

// Makes a nearly opaque picture fully opaque and returns true only if it changed something. The
// first pass only counts, so a rejected picture is left untouched; the second raises alpha to 255
// and leaves the colours alone.
bool fillSeams(SDL_Surface* s) {
  if (!s || s->format->format != SDL_PIXELFORMAT_RGBA32 || s->w * s->h < kSeamMinPixels) return false;
  const std::size_t limit = static_cast<std::size_t>(kSeamShare * s->w * s->h);
  std::size_t seams = 0;
  for (int y = 0; y < s->h; ++y) {
    const auto* row = static_cast<const Uint8*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch;
    for (int x = 0; x < s->w; ++x) {
      const Uint8 a = row[x * 4 + 3];
      if (a == 255) continue;
      // Alpha below 32 rejects the picture at once; values from 32 to 254 count towards the limit.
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

// Null or another pixel format gives false, which merely means the picture is blended. Rows are
// stepped by pitch because they may be padded.
bool surfaceOpaque(SDL_Surface* s) {
  if (!s || s->format->format != SDL_PIXELFORMAT_RGBA32) return false;
  for (int y = 0; y < s->h; ++y) {
    const auto* row = static_cast<const Uint8*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch;
    for (int x = 0; x < s->w; ++x)
      if (row[x * 4 + 3] != 255) return false;
  }
  return true;
}

// Compares whole pixels, alpha included, with the first one. rgba is written only when the answer
// is true.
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

// Takes ownership of the surface. A single-coloured picture comes back as just its colour and
// size, with no new surface made.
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
  // Must come before the conversion, since surfaceOpaque() accepts only RGBA32.
  r.opaque = surfaceOpaque(rgba);
  r.surface = SDL_ConvertSurfaceFormat(rgba, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(rgba);
  return r;
}

SDL_Surface* makeSoftDot(int size) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return nullptr;
  // The centre lies between pixels for an even size: 64 gives c 31.5 and r 32, so the dot is
  // symmetric.
  const float c = (size - 1) * 0.5f, r = size * 0.5f;
  for (int y = 0; y < size; ++y) {
    auto* row = static_cast<Uint8*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch;
    for (int x = 0; x < size; ++x) {
      const float d = std::sqrt((x - c) * (x - c) + (y - c) * (y - c)) / r;
      // Solid core, then a smooth fall to nothing at the rim.
      const float t = std::clamp((d - 0.45f) / 0.55f, 0.0f, 1.0f);
      // Smoothstep turned upside down: alpha is full up to 0.45 of the radius, about half at 0.725
      // and zero from the rim outwards, including the corners.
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
  // At size 64 the squares are 8 pixels and the frame 2. The minimum of 1 avoids dividing by zero
  // below size 8.
  const int cell = std::max(1, size / 8), frame = std::max(1, size / 32);
  for (int y = 0; y < size; ++y) {
    auto* row = static_cast<Uint8*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch;
    for (int x = 0; x < size; ++x) {
      Uint8 r = 255, g = 0, b = 255;  // magenta
      if (((x / cell) + (y / cell)) % 2) r = g = b = 255;
      const bool edge = x < frame || y < frame || x >= size - frame || y >= size - frame;
      const bool cross = std::abs(x - y) < frame || std::abs(x + y - (size - 1)) < frame;
      // Applied last so that the dark lines cover the squares. With frame 2, each diagonal is 3
      // pixels wide in a row.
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
