// Camera: orthographic, aspect forced to 1.5 by the game. Converts between
// world points and screen pixels (origin bottom left, y up) through the
// letterboxed 3:2 viewport inside a window of any shape.
#pragma once

#include "engine/component.h"
#include "engine/math.h"

namespace fizz {

// The part of the window the view fills: a centred rectangle of the view's
// aspect with bars on two sides.
struct Viewport {
  float x = 0, y = 0, width = 1500, height = 1000;  // pixels, bottom left origin
  static Viewport letterbox(float windowW, float windowH, float aspect);
};

class Camera : public Component {
  FIZZ_COMPONENT(Camera)
 public:
  static constexpr unsigned kKind = kKindCamera;
  Camera() : Component(kKindCamera) {}
  float orthographicSize = 3;  // half the view height in world units
  float aspect = 1.5f;
  Color background{0.55f, 0.82f, 0.95f, 1};

  // Screen pixel -> world point; z is the distance in front of the camera.
  Vec3 screenToWorld(Vec3 screen) const;
  // World point -> screen pixel (z: distance in front of the camera).
  Vec3 worldToScreen(Vec3 world) const;
  Viewport viewport() const;
  // World extent of the view.
  float halfWidth() const { return orthographicSize * aspect; }
};

}  // namespace fizz
