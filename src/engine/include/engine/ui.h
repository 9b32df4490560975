// Screen-space UI on a 1500 x 1000 reference canvas scaled to the view.
// An object under a Canvas places itself with a UiRect (anchor in the parent
// rect, offset and size in reference pixels, pivot); UiImage, UiText and
// UiButton draw and react within that rect. UI takes presses before the world.
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/reflect.h"

namespace fizz {

inline constexpr float kCanvasWidth = 1500;
inline constexpr float kCanvasHeight = 1000;

class Canvas : public Component {
  FIZZ_COMPONENT(Canvas)
 public:
  static constexpr unsigned kKind = kKindCanvas;
  Canvas() : Component(kKindCanvas) {}
  int sortingOrder = 0;  // canvases with a higher order draw in front
};

// Rectangle in the parent's rect (the canvas for a top-level element).
struct Rect {
  float x = 0, y = 0, w = 0, h = 0;  // bottom left origin
  bool contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
};

class UiRect : public Component {
  FIZZ_COMPONENT(UiRect)
 public:
  static constexpr unsigned kKind = kKindUiRect;
  UiRect() : Component(kKindUiRect) {}
  Vec2 anchor{0.5f, 0.5f};  // point of the parent rect, 0..1
  Vec2 position{};          // reference pixels from the anchor to the pivot
  Vec2 size{100, 100};      // reference pixels
  Vec2 pivot{0.5f, 0.5f};
  // Placement on the reference canvas (1500 x 1000), through the parents.
  Rect canvasRect() const;
};

enum class FillDirection { Horizontal, Vertical, None };

class UiImage : public Component {
  FIZZ_COMPONENT(UiImage)
 public:
  static constexpr unsigned kKind = kKindUiImage;
  UiImage() : Component(kKindUiImage) {}
  Art art;
  Color color{};
  bool catchesTouches = true;
  FillDirection fillDirection = FillDirection::None;
  float fillAmount() const { return fill_; }
  void setFillAmount(float f);  // kept in 0..1

 private:
  float fill_ = 1;
};

enum class TextAlign { Left, Center, Right };

class UiText : public Component {
  FIZZ_COMPONENT(UiText)
 public:
  static constexpr unsigned kKind = kKindUiText;
  UiText() : Component(kKindUiText) {}
  std::string text;
  float fontSize = 40;  // reference pixels
  Color color{0.2f, 0.2f, 0.3f, 1};
  TextAlign align = TextAlign::Center;
  bool bold = true;
};

// Calls a script method by name (with an optional integer or text argument)
// when clicked: pressed and released over the same button.
class UiButton : public Component {
  FIZZ_COMPONENT(UiButton)
 public:
  static constexpr unsigned kKind = kKindUiButton;
  UiButton() : Component(kKindUiButton) {}
  Handle<SceneObject> target;
  std::string script;
  std::string method;
  MethodArg arg;
  void click();
  void remapRefs(const RefMap& map) override;
};

}  // namespace fizz
