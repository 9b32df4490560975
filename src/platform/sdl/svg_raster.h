// Turning art files into pictures: the natural size of an SVG, the size
// bucket a picture is rasterised at, the rasteriser itself, and the two
// pictures made in code (the soft particle dot, the missing-art
// placeholder). Every function here is safe to call from any thread.
#pragma once

#include <string>

#include "platform/math.h"

struct SDL_Surface;

namespace fizz {

// Longest side a picture is rasterised at (pixels).
inline constexpr int kMaxRasterSide = 4096;

// Width and height from the <svg> element's width/height or its viewBox, in
// SVG pixels. False when the file cannot be read or names no size.
bool svgNaturalSize(const std::string& file, Vec2& out);

// Width in pixels to rasterise a picture of this natural size at so that it
// covers `pixelSize` on screen in both directions. Rounded up to a bucket
// (quarter-octave steps) so a window that grows a little reuses the picture,
// and kept within kMaxRasterSide on both sides.
int rasterWidth(Vec2 naturalSize, Vec2 pixelSize);

// Rasterises an SVG (other formats SDL_image reads are loaded as they are)
// at `width` pixels, keeping its aspect. nullptr with a reason on failure.
SDL_Surface* rasterizeArt(const std::string& file, int width, std::string& why);

// True when every pixel of the picture is opaque (drawn without blending).
bool surfaceOpaque(SDL_Surface* surface);

// A white soft round dot (alpha falling to the rim), tinted when drawn.
SDL_Surface* makeSoftDot(int size);
// Magenta and white squares with a dark frame and cross: art that is
// missing or unreadable, plainly visible.
SDL_Surface* makePlaceholder(int size);

}  // namespace fizz
