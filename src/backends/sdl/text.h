// TextRenderer: draws the draw list's text items with SDL2_ttf (DejaVu Sans,
// regular and bold). Fonts are opened per pixel size; each rendered text
// is kept as a white texture, tinted when drawn and forgotten when unused.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <tuple>

#include "engine/backend/draw_list.h"

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace fizz {

class TextRenderer {
 public:
  // resolve: a data file ("assets/fonts/DejaVuSans.ttf") or "".
  TextRenderer(SDL_Renderer* renderer, std::function<std::string(const std::string&)> resolve);
  ~TextRenderer();
  TextRenderer(const TextRenderer&) = delete;
  TextRenderer& operator=(const TextRenderer&) = delete;

  // Draws `text` in the item's rect: wrapped to its width, aligned as the
  // item says, centred vertically. `screenHeight` flips the bottom left
  // origin of the corners.
  void draw(const DrawItem& item, std::string_view text, float screenHeight);
  // Ends a frame: texts not drawn for a while are forgotten.
  void endFrame();

 private:
  struct Rendered {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    std::uint64_t lastUsed = 0;
  };
  using Key = std::tuple<std::string, int, bool, int, int>;  // text, pixels, bold, align, wrap width

  TTF_Font* font(int pixels, bool bold);
  const Rendered* render(std::string_view text, int pixels, bool bold, TextAlign align, int wrap);

  SDL_Renderer* renderer_;
  std::string regularFile_, boldFile_;
  std::map<std::pair<int, bool>, TTF_Font*> fonts_;
  std::map<Key, Rendered, std::less<>> texts_;
  std::size_t pixels_ = 0;  // of every text kept
  std::uint64_t frame_ = 1;
};

}  // namespace fizz
