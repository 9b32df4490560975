// Turning art files into pictures: the natural size of an SVG, the size
// bucket a picture is rasterised at, the rasteriser itself, and the two
// pictures made in code (the soft particle dot, the missing-art
// placeholder). Every function here is safe to call from any thread.
#pragma once

#include <string>

#include "engine/art_file.h"
#include "engine/math.h"

struct SDL_Surface;

namespace fizz {

// Longest side and most pixels a picture is rasterised at (a 4096 x 3072
// picture holds 48 MiB).
inline constexpr int kMaxRasterSide = 4096;
inline constexpr long long kMaxRasterPixels = 4096LL * 3072;
bool rasterSizeAllowed(int width, int height);

// svgNaturalSize() (art_file.h) gives an SVG's natural size, as the
// rasteriser reads it.

// Width in pixels to rasterise a picture of this natural size at so that it
// covers `pixelSize` on screen in both directions (aspect kept), within
// kMaxRasterSide on both sides and kMaxRasterPixels in all.
int rasterWidth(Vec2 naturalSize, Vec2 pixelSize);

// The largest picture rasterizeArt makes of this file at `width` (its
// result fits within it): for an SVG the width and the height its aspect
// asks for, for a PNG the size its header names, for other formats the
// caps. False when the file gives no size (no SVG size, a PNG over the caps).
bool rasterBounds(const std::string& file, int width, int& maxWidth, int& maxHeight);

// Rasterises an SVG (other formats SDL_image reads are loaded as they are)
// at `width` pixels, keeping its aspect, never past the raster caps however
// the file states its size; files past the art file caps (art_file.h) are
// refused. nullptr with a reason on failure.
SDL_Surface* rasterizeArt(const std::string& file, int width, std::string& why);

// A large picture that is opaque but for anti-aliasing seams between its
// shapes and its outermost pixels (a background: at most kSeamShare of its
// pixels, none of them nearly clear) is made wholly opaque, so it can be
// drawn without blending. True when it did so.
inline constexpr int kSeamMinPixels = 500 * 500;
inline constexpr double kSeamShare = 0.005;
bool fillSeams(SDL_Surface* surface);

// True when every pixel of the picture is opaque (drawn without blending).
bool surfaceOpaque(SDL_Surface* surface);
// True when every pixel is the same colour (`rgba` receives it): such a
// picture (the fader) is drawn as a plain quad at any size.
bool surfaceUniform(SDL_Surface* surface, unsigned char rgba[4]);

// A rasterised picture made ready for a texture: measured (opaque, one
// colour) and converted to the renderers' own pixel format, ARGB8888, so
// the texture is filled by a plain copy. A picture of one colour keeps no
// pixels (surface nullptr). Takes the RGBA surface.
struct ReadyPicture {
  SDL_Surface* surface = nullptr;  // ARGB8888
  int width = 0, height = 0;
  bool opaque = false, uniform = false;
  unsigned char color[4] = {255, 255, 255, 255};  // the one colour (uniform)
};
ReadyPicture readyForTexture(SDL_Surface* rgba);

// A white soft round dot (alpha falling to the rim), tinted when drawn.
SDL_Surface* makeSoftDot(int size);
// Magenta and white squares with a dark frame and cross: art that is
// missing or unreadable, plainly visible.
SDL_Surface* makePlaceholder(int size);

}  // namespace fizz
