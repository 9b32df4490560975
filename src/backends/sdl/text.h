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
#include <vector>

#include "engine/backend/draw_list.h"

struct SDL_FRect;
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
  // The pixels draw() covers for the item (rendering it if it is not kept;
  // either way it counts as drawn this frame); false when nothing shows.
  bool bounds(const DrawItem& item, std::string_view text, float screenHeight, SDL_FRect& out);
  // Ends a frame: texts not drawn for a while are forgotten.
  void endFrame();

 private:
  struct Rendered {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    std::uint64_t lastUsed = 0;
  };
  // A rendered text's key: kept with its own characters, looked up by a
  // view of the frame's (so a drawn frame builds no string).
  template <class Text>
  struct KeyOf {
    Text text;
    int pixels, bold, align, wrap;
    auto tie() const { return std::tuple<std::string_view, int, int, int, int>(text, pixels, bold, align, wrap); }
  };
  using Key = KeyOf<std::string>;
  using KeyView = KeyOf<std::string_view>;
  struct KeyLess {
    using is_transparent = void;
    template <class A, class B>
    bool operator()(const A& a, const B& b) const { return a.tie() < b.tie(); }
  };

  TTF_Font* font(int pixels, bool bold);
  const Rendered* render(std::string_view text, int pixels, bool bold, TextAlign align, int wrap);
  // The rendered pieces of an item's text into pieces_ and the box they
  // fill; false when nothing shows. A line with digits in it (a counter, a
  // percentage) is put together from pieces kept apart: each digit, and the
  // runs between them, so a number that changes every frame renders nothing
  // new once its digits have been seen. Any other text is one piece.
  bool place(const DrawItem& item, std::string_view text, float screenHeight, SDL_FRect& dst);
  struct Piece {
    const Rendered* rendered;
    float x;  // from the line's left
  };
  bool composeDigits(std::string_view text, int pixels, bool bold, int wrap, float& width, float& height);
  std::vector<Piece> pieces_;

  SDL_Renderer* renderer_;
  std::string regularFile_, boldFile_;
  std::map<std::pair<int, bool>, TTF_Font*> fonts_;
  std::map<Key, Rendered, KeyLess> texts_;
  std::size_t pixels_ = 0;  // of every text kept
  std::uint64_t frame_ = 1;
};

}  // namespace fizz
