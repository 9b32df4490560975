// Pictures drawn straight into 32-bit pixels (a software window's surface):
// plain, tinted and faded copies, flips, scaling and turns, each in one pass
// over the pixels it covers, with none of the temporary pictures the
// software renderer makes for a flipped, turned or clipped-and-scaled copy.
// Pixels are 0xAARRGGBB with straight alpha; what is drawn is left opaque.
#pragma once

#include <cstdint>
#include <vector>

namespace fizz::soft {

struct Image {
  const std::uint32_t* pixels = nullptr;
  int width = 0, height = 0;
  int stride = 0;                      // in pixels
  const std::uint32_t* rows = nullptr;  // per row: first | end << 16 of what is not see-through (or null)
  bool opaque = false;                 // every pixel opaque
};

struct Target {
  std::uint32_t* pixels = nullptr;
  int stride = 0;                                  // in pixels
  int clipX0 = 0, clipY0 = 0, clipX1 = 0, clipY1 = 0;  // the area drawn into, ends exclusive
};

struct Tint {
  std::uint8_t r = 255, g = 255, b = 255, a = 255;
  bool plain() const { return (r & g & b & a) == 255; }
};

// Per row of a picture, the columns between its first and its last pixel
// that is not fully see-through (first | end << 16; 0 for an empty row).
std::vector<std::uint32_t> rowSpans(const std::uint32_t* pixels, int width, int height, int stride);

// The texels [sx, sx + sw) x [sy, sy + sh) onto the whole pixels
// [dx, dx + dw) x [dy, dy + dh), mirrored as asked; a size that differs
// samples the nearest texel.
void copyRect(const Target& to, const Image& from, int sx, int sy, int sw, int sh, int dx, int dy, int dw, int dh,
              bool flipX, bool flipY, Tint tint);

// A quad of any shape (a turned or sheared sprite): corners x/y in pixels,
// in order round the quad, each with its texel coordinates tx/ty; sampled
// bilinearly inside the texel box of the corners. Only the corners 0, 1 and
// 3 set the mapping (a parallelogram, as every projected sprite is).
void mapQuad(const Target& to, const Image& from, const float x[4], const float y[4], const float tx[4],
             const float ty[4], Tint tint);

}  // namespace fizz::soft
