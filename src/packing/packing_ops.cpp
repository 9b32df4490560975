// Shared helpers of the Packing station.
#include "packing/packing_ops.h"

#include "packing/Dra.h"
#include "packing/Drag.h"
#include "packing/drag2.h"
#include "engine/camera.h"
#include "engine/engine.h"

namespace fizz::packing {

// Turns the pointer into a world point for the set drags, finds a set on the rack, and lets
// front::frame free the drags.
Vec3 pointerOnCameraPlane() {
  Engine& e = Engine::current();
  const Vec2 p = e.input().pointerPosition();
  Camera* cam = e.mainCamera();
  if (!cam) return {p.x, p.y, 0};
  return cam->screenToWorld({p.x, p.y, 0});
}

SceneObject* rackSet(const char* name) {
  SceneObject* rack = Engine::current().find("Bottles");
  return rack ? rack->findChild(name) : nullptr;
}

// Each SetDrag class has its own static flag, so each needs its own line.
void clearLoadingFlags() {
  Drag::stop = false;
  Dra::stop = false;
  drag2::stop = false;
}

}  // namespace fizz::packing
