// Sprite: draws a picture at its object's transform. Simple mode uses the
// art's own size, sized mode the given size (a sized sprite of zero or
// negative height draws nothing). Sorted by layer (project list), then
// order, then z.
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/reflect.h"

namespace fizz {

enum class DrawMode { Simple, Sized };

class Sprite : public Component {
  FIZZ_COMPONENT(Sprite)
 public:
  static constexpr unsigned kKind = kKindSprite;
  Sprite() : Component(kKindSprite) {}
  Art art;
  Color color{};
  DrawMode drawMode = DrawMode::Simple;
  Vec2 size{1, 1};      // world units; in simple mode the art's own size
  Vec2 pivot{0.5f, 0.5f};  // 0..1 of the size, from the bottom left
  std::string sortingLayer = "Default";
  int sortingOrder = 0;
  bool flipX = false;
};

// The project's sorting layers, back to front. A name not in the list draws
// as "Default" and is reported once.
class SortingLayers {
 public:
  static void set(std::vector<std::string> names);
  static const std::vector<std::string>& names();
  // Index of a layer for sorting (unknown names map to "Default").
  static int indexOf(const std::string& name);
};

}  // namespace fizz
