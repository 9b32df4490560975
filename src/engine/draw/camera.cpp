// Orthographic camera conversions through the letterboxed viewport. The
// camera looks along +z; its rotation is not used by the game.
#include "engine/camera.h"

#include "engine/engine.h"
#include "engine/object.h"

namespace fizz {

// Fits a picture of fixed aspect into the window and converts points between window pixels and the
// world through it. Both conversions go through a 0 to 1 fraction of the viewport, so they must
// change together to stay inverses.
Viewport Viewport::letterbox(float windowW, float windowH, float aspect) {
  Viewport v;
  if (windowW <= 0 || windowH <= 0 || !(aspect > 0)) return v;
  // A window wider than the aspect gets bars at the sides: 2000 by 1000 at aspect 1.5 gives width
  // 1500 and x 250.
  if (windowW / windowH > aspect) {
    v.height = windowH;
    v.width = windowH * aspect;
    v.x = (windowW - v.width) * 0.5f;
    v.y = 0;
  } else {
    v.width = windowW;
    v.height = windowW / aspect;
    v.x = 0;
    v.y = (windowH - v.height) * 0.5f;
  }
  return v;
}

Viewport Camera::viewport() const {
  const Vec2 w = engine().windowSize();
  return Viewport::letterbox(w.x, w.y, aspect);
}

Vec3 Camera::screenToWorld(Vec3 screen) const {
  const Viewport v = viewport();
  const Vec3 cam = object().transform().position();
  // Fractions are not clamped, so a point in the bars lands outside the camera's view; an empty
  // viewport gives the camera's centre.
  const float nx = v.width > 0 ? (screen.x - v.x) / v.width : 0.5f;
  const float ny = v.height > 0 ? (screen.y - v.y) / v.height : 0.5f;
  return {cam.x + (nx * 2 - 1) * halfWidth(), cam.y + (ny * 2 - 1) * orthographicSize, cam.z + screen.z};
}

Vec3 Camera::worldToScreen(Vec3 world) const {
  const Viewport v = viewport();
  const Vec3 cam = object().transform().position();
  const float hw = halfWidth();
  const float nx = hw > 0 ? ((world.x - cam.x) / hw + 1) * 0.5f : 0.5f;
  const float ny = orthographicSize > 0 ? ((world.y - cam.y) / orthographicSize + 1) * 0.5f : 0.5f;
  return {v.x + nx * v.width, v.y + ny * v.height, world.z - cam.z};
}

}  // namespace fizz
