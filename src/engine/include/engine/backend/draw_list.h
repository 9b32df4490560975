// The draw list: what one frame shows, in drawing order (back to front),
// with every quad's corners already projected to screen pixels (bottom left
// origin) so tilted sprites come out right. Any backend renders it as it
// stands; the null backend can print it for tests.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "engine/camera.h"
#include "engine/math.h"
#include "engine/ui.h"

namespace fizz {

// Interned art paths: a draw item names its picture by a small id.
class ArtTable {
 public:
  static std::uint32_t intern(std::string_view path);  // 0 = no art
  static const std::string& path(std::uint32_t id);
};

struct DrawItem {
  enum class Kind : std::uint8_t { Quad, Text, Solid };
  Kind kind = Kind::Quad;
  std::uint32_t art = 0;  // ArtTable id (Quad)
  Vec2 corners[4];        // bottom left, bottom right, top right, top left
  Vec2 uv0{0, 0}, uv1{1, 1};  // part of the art shown (a partly filled image)
  Color color{};
  Vec2 pixelSize{};       // unrotated size on screen, for rasterising the art
  std::uint32_t textOffset = 0, textLength = 0;  // into DrawList::text (Text)
  float fontPixels = 0;
  TextAlign align = TextAlign::Center;
  bool bold = false;
  std::uint32_t sourceId = 0;  // slot index of the object drawn (for dumps)
};

struct DrawList {
  Viewport viewport;
  Vec2 windowSize{1500, 1000};
  Color clearColor{};
  std::vector<DrawItem> items;
  std::string text;  // characters of all Text items of the frame

  void clear() {
    items.clear();
    text.clear();
  }
  std::string_view textOf(const DrawItem& item) const {
    return std::string_view(text).substr(item.textOffset, item.textLength);
  }
  // One line per item: kind, art or text, corners, colour.
  void dump(std::ostream& out) const;
};

}  // namespace fizz
