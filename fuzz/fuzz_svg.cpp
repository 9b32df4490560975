// Art files: measured, checked against the caps and rasterised; whatever
// the file says, the picture stays within the raster caps.
#include <SDL.h>

#include "fuzz_support.h"
#include "engine/art_file.h"
#include "backends/sdl/svg_raster.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string file = fizz::fuzz::writeScratch("art.svg", data, size);
  fizz::Vec2 natural{1, 1};
  fizz::svgNaturalSize(file, natural);
  for (const fizz::Vec2 drawn : {fizz::Vec2{64, 64}, fizz::Vec2{1500, 1000}}) {
    const int width = fizz::rasterWidth(natural, drawn);
    if (width < 1 || width > fizz::kMaxRasterSide) std::abort();
    std::string why;
    if (SDL_Surface* s = fizz::rasterizeArt(file, width, why)) {
      if (!fizz::rasterSizeAllowed(s->w, s->h)) std::abort();
      SDL_FreeSurface(s);
    }
  }
  return 0;
}
