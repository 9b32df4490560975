// Art files as the engine reads them before any renderer does: the natural
// size of an SVG picture, read the way the rasteriser reads it, and the caps
// an art file must keep to be drawn at all (far above our own art, which is
// a few kilobytes and a few hundred elements). Pure functions of the file,
// safe from any thread.
#pragma once

#include <cstdint>
#include <string>

#include "engine/math.h"

namespace fizz {

inline constexpr std::uintmax_t kMaxArtFileBytes = 2u << 20;  // 2 MiB
inline constexpr int kMaxArtElements = 10000;                 // elements of an SVG file

// Width and height in SVG pixels from the <svg> element, as the rasteriser
// takes them: each of width and height in px, pt, pc, mm, cm or in, and a
// side given otherwise (em, ex, %, absent) from the viewBox. False when the
// file cannot be read or a side stays unknown (the rasteriser would measure
// the drawing itself, which we cannot bound).
bool svgNaturalSize(const std::string& file, Vec2& out);
// The same from the start of the file's text.
bool svgNaturalSizeOf(const std::string& head, Vec2& out);

// "" when the art file keeps to the caps, else why not ("2.5 MiB, over the
// 2 MiB cap for an art file"). Reads SVG files to count their elements.
std::string checkArtFile(const std::string& file);

}  // namespace fizz
