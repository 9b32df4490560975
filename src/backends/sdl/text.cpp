// Text through SDL2_ttf. The font is looked for in the game's data
// (assets/fonts/) and then where fonts-dejavu-core puts it; without one,
// text is not drawn and that is reported once.
#include "backends/sdl/text.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/log.h"

namespace fizz {
namespace {
// Counted in endFrame() calls. A text last drawn in frame 1 goes once 1 + 60 < frame_, so at the
// end of frame 61, after 60 frames without it.
constexpr std::uint64_t kForgetAfter = 60;       // frames a text may go undrawn
// Measured in texture pixels, width times height, not in number of texts: a 200 x 40 text takes
// 8000, so 250 of that size fill it. endFrame() enforces it, so a frame may run past it while it
// is being drawn.
constexpr std::size_t kPixelBudget = 2'000'000;  // texts kept at most (a counter's label makes one per value)
constexpr int kMaxFontPixels = 512;

// The game's own font wins over the system's; an empty result means none was found, which font()
// reports when text is first wanted.
std::string findFont(const std::function<std::string(const std::string&)>& resolve, const char* name) {
  if (resolve)
    if (std::string f = resolve(std::string("assets/fonts/") + name); !f.empty()) return f;
  std::error_code ec;
  for (const char* dir : {"/usr/share/fonts/truetype/dejavu/", "/usr/share/fonts/dejavu/", "/usr/share/fonts/TTF/"}) {
    const std::string f = std::string(dir) + name;
    // The error_code overload makes an unreadable folder count as "not here" instead of throwing.
    if (std::filesystem::is_regular_file(f, ec)) return f;
  }
  return {};
}

// Clamped before the cast, since a value past 1 would wrap around in 8 bits; 0.5 gives 127.5,
// rounded to 128.
Uint8 channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }
}  // namespace

TextRenderer::TextRenderer(SDL_Renderer* renderer, std::function<std::string(const std::string&)> resolve)
    : renderer_(renderer) {
  pieces_.reserve(64);
  regularFile_ = findFont(resolve, "DejaVuSans.ttf");
  boldFile_ = findFont(resolve, "DejaVuSans-Bold.ttf");
  // Bold text falls back to the regular face. Regular text has no such fallback to the bold one.
  if (boldFile_.empty()) boldFile_ = regularFile_;
}

// Has to run while the renderer and SDL2_ttf are still up: SDL_DestroyRenderer frees the
// renderer's textures itself, and TTF_CloseFont needs the library initialised.
TextRenderer::~TextRenderer() {
  for (auto& [k, r] : texts_) SDL_DestroyTexture(r.texture);
  for (auto& [k, f] : fonts_)
    if (f) TTF_CloseFont(f);
}

TTF_Font* TextRenderer::font(int pixels, bool bold) {
  const auto key = std::make_pair(pixels, bold);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  const std::string& file = bold ? boldFile_ : regularFile_;
  TTF_Font* f = nullptr;
  if (file.empty()) {
    Log::warnOnce("sdl:font", "no DejaVu Sans font found (install fonts-dejavu-core); text is not drawn");
  } else {
    f = TTF_OpenFont(file.c_str(), pixels);
    if (!f) Log::warnOnce("sdl:font:" + file, "font " + file + " cannot be opened: " + TTF_GetError());
  }
  // A failure is stored as nullptr too, so a missing font is not looked for on disk again at every
  // draw.
  fonts_[key] = f;
  return f;
}

// Returns the kept texture for this text and layout, or makes it. Colour is not part of the key,
// so one texture serves every tint. The pointer stays valid while other texts are added, because
// std::map does not move its nodes; only endFrame() erases entries.
const TextRenderer::Rendered* TextRenderer::render(std::string_view text, int pixels, bool bold, TextAlign align,
                                                   int wrap) {
  const KeyView view{text, pixels, bold, static_cast<int>(align), wrap};
  if (auto it = texts_.find(view); it != texts_.end()) {
    it->second.lastUsed = frame_;
    return &it->second;
  }
  TTF_Font* f = font(pixels, bold);
  if (!f) return nullptr;
  // The alignment is a setting of the shared font, so it is set again before each rendering;
  // otherwise the previous text's alignment would carry over.
  TTF_SetFontWrappedAlign(f, align == TextAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                             : align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                         : TTF_WRAPPED_ALIGN_CENTER);
  const std::string s(text);
  // One line that fits is rendered as it is (a surface no wider than the
  // text); longer text wraps at the rect's width.
  int w = 0, h = 0;
  // If measuring fails, the text takes the wrapped path. There a wrap of 0 breaks lines at
  // newlines only.
  const bool oneLine = s.find('\n') == std::string::npos && TTF_SizeUTF8(f, s.c_str(), &w, &h) == 0 && w <= wrap;
  // White, because draw() multiplies the texture by the item's colour; any other colour here would
  // tint the result.
  SDL_Surface* surf = oneLine ? TTF_RenderUTF8_Blended(f, s.c_str(), SDL_Color{255, 255, 255, 255})
                              : TTF_RenderUTF8_Blended_Wrapped(f, s.c_str(), SDL_Color{255, 255, 255, 255},
                                                               static_cast<Uint32>(std::max(wrap, 0)));
  if (!surf) {
    Log::warnOnce("sdl:text:" + s, "text \"" + s + "\" cannot be drawn: " + TTF_GetError());
    return nullptr;
  }
  Rendered r;
  r.texture = SDL_CreateTextureFromSurface(renderer_, surf);
  r.width = surf->w;
  r.height = surf->h;
  r.lastUsed = frame_;
  SDL_FreeSurface(surf);
  if (!r.texture) return nullptr;
  SDL_SetTextureBlendMode(r.texture, SDL_BLENDMODE_BLEND);
  // Added once per new entry; drop() in endFrame() subtracts the same product, which keeps the
  // total exact.
  pixels_ += static_cast<std::size_t>(r.width) * r.height;
  return &texts_.emplace(Key{s, pixels, bold, static_cast<int>(align), wrap}, r).first->second;
}

// A line with digits, as pieces: every digit alone and the runs between
// them whole, each kept like any text, set side by side. False (pieces_
// empty) when the text has no digit, more than one line, a piece that
// cannot be drawn, or is wider than `wrap`.
bool TextRenderer::composeDigits(std::string_view text, int pixels, bool bold, int wrap, float& width,
                                 float& height) {
  pieces_.clear();
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  if (text.find('\n') != std::string_view::npos || std::none_of(text.begin(), text.end(), digit)) return false;
  // Wrap and alignment belong to the key, so using the same fixed values for all pieces lets a "7"
  // be shared by every label of that size and weight.
  constexpr int kOneLine = 1 << 20;  // a piece is never wrapped
  float x = 0, h = 0;
  // "Lap 12:30" becomes "Lap ", "1", "2", ":", "3", "0". Cutting by bytes is sound for UTF-8,
  // since the bytes of a multi-byte character are never ASCII digits.
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = at + 1;
    if (!digit(text[at]))
      while (end < text.size() && !digit(text[end])) ++end;
    const Rendered* r = render(text.substr(at, end - at), pixels, bold, TextAlign::Left, kOneLine);
    if (!r) {
      pieces_.clear();
      return false;
    }
    pieces_.push_back({r, x});
    x += static_cast<float>(r->width);
    h = std::max(h, static_cast<float>(r->height));
    at = end;
  }
  // Too wide for the rect: place() then renders the text whole, which can wrap. The pieces stay in
  // texts_ for later use.
  if (x > static_cast<float>(wrap)) {
    pieces_.clear();
    return false;
  }
  width = x;
  height = h;
  return true;
}

bool TextRenderer::place(const DrawItem& item, std::string_view text, float screenHeight, SDL_FRect& dst) {
  pieces_.clear();
  // Written as a negated comparison so that a NaN font size is refused as well.
  if (text.empty() || !(item.fontPixels >= 1) || item.color.a <= 0) return false;
  const int pixels = std::min(static_cast<int>(std::lround(item.fontPixels)), kMaxFontPixels);
  // The bounding box of the four corners, so their order does not matter. The y axis points up
  // here, hence bottom is the smaller value.
  float left = item.corners[0].x, right = item.corners[0].x, bottom = item.corners[0].y, top = item.corners[0].y;
  for (const Vec2& c : item.corners) {
    left = std::min(left, c.x);
    right = std::max(right, c.x);
    bottom = std::min(bottom, c.y);
    top = std::max(top, c.y);
  }
  // One infinite or NaN corner makes the whole sum non-finite, so a single test covers all four
  // sides before the cast to int below.
  if (!std::isfinite(left + right + bottom + top)) return false;
  // Rounded up so that a rect 99.2 wide still takes a line of 100 pixels.
  const int wrap = std::max(0, static_cast<int>(std::ceil(right - left)));
  float width = 0, height = 0;
  if (!composeDigits(text, pixels, item.bold, wrap, width, height)) {
    const Rendered* r = render(text, pixels, item.bold, item.align, wrap);
    if (!r) return false;
    pieces_.push_back({r, 0});
    width = static_cast<float>(r->width);
    height = static_cast<float>(r->height);
  }
  // With left 100, right 300 and a text 80 wide, x is 100 for left, 160 for centre and 220 for
  // right.
  float x = left;
  if (item.align == TextAlign::Center)
    x = (left + right - width) * 0.5f;
  else if (item.align == TextAlign::Right)
    x = right - width;
  // Centres the box and flips the axis in one step: on a screen 720 high, a rect from 300 to 400
  // and a text 40 high give 720 - 740 / 2 = 350.
  const float yTop = screenHeight - (top + bottom + height) * 0.5f;
  // Whole pixels, so the texture is copied one to one and the glyphs are not blurred by filtering.
  dst = {std::round(x), std::round(yTop), width, height};
  return true;
}

bool TextRenderer::bounds(const DrawItem& item, std::string_view text, float screenHeight, SDL_FRect& out) {
  return place(item, text, screenHeight, out);
}

void TextRenderer::draw(const DrawItem& item, std::string_view text, float screenHeight) {
  SDL_FRect box;
  if (!place(item, text, screenHeight, box)) return;
  for (const Piece& piece : pieces_) {
    SDL_Texture* t = piece.rendered->texture;
    const SDL_FRect dst{box.x + piece.x, box.y, static_cast<float>(piece.rendered->width),
                        static_cast<float>(piece.rendered->height)};
    // Set before every copy, because the same texture may have been drawn in another colour by the
    // previous item.
    SDL_SetTextureColorMod(t, channel(item.color.r), channel(item.color.g), channel(item.color.b));
    SDL_SetTextureAlphaMod(t, channel(item.color.a));
    SDL_RenderCopyF(renderer_, t, nullptr, &dst);
  }
}

void TextRenderer::endFrame() {
  // Advanced first, so below a text drawn in the frame just ended has lastUsed + 1 == frame_.
  ++frame_;
  // Keeps pixels_ in step, frees the texture and returns the next iterator, which the sweep below
  // continues from since the erased one is no longer valid.
  auto drop = [&](auto it) {
    pixels_ -= static_cast<std::size_t>(it->second.width) * it->second.height;
    SDL_DestroyTexture(it->second.texture);
    return texts_.erase(it);
  };
  for (auto it = texts_.begin(); it != texts_.end();)
    it = it->second.lastUsed + kForgetAfter < frame_ ? drop(it) : std::next(it);
  // Over the budget: the least recently drawn go first (never this frame's).
  while (pixels_ > kPixelBudget) {
    auto oldest = texts_.end();
    for (auto it = texts_.begin(); it != texts_.end(); ++it)
      if (oldest == texts_.end() || it->second.lastUsed < oldest->second.lastUsed) oldest = it;
    // When even the oldest text was drawn in this frame, the loop stops over budget; dropping it
    // would mean rendering it again in the next frame.
    if (oldest == texts_.end() || oldest->second.lastUsed + 1 >= frame_) break;
    drop(oldest);
  }
}

}  // namespace fizz
