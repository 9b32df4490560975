// Shared helpers of the Packing station. A pointer depth of 10 puts a point
// on the z = 0 plane for the camera at z -10; depth 0 on the camera's plane.
#include "packing/packing_ops.h"

#include <vector>

#include "packing/Dra.h"
#include "packing/Drag.h"
#include "packing/drag2.h"
#include "platform/camera.h"
#include "platform/collider.h"
#include "platform/engine.h"
#include "platform/sprite.h"

namespace fizz::packing {

Vec3 pointerWorld(float depth) {
  Engine& e = Engine::current();
  const Vec2 p = e.input().pointerPosition();
  Camera* cam = e.mainCamera();
  if (!cam) return {p.x, p.y, 0};
  return cam->screenToWorld({p.x, p.y, depth});
}

void setCollider(SceneObject* object, bool on) {
  if (!object) return;
  if (Collider* c = object->get<Collider>()) c->setEnabled(on);
}

void shiftLiveSprites(SceneObject& object, int by) {
  std::vector<Sprite*> sprites;
  object.getInChildren<Sprite>(sprites, false);
  for (Sprite* s : sprites) s->sortingOrder += by;
}

SceneObject* rackSet(const char* name) {
  SceneObject* rack = Engine::current().find("Bottles");
  return rack ? rack->findChild(name) : nullptr;
}

void clearLoadingFlags() {
  Drag::stop = false;
  Dra::stop = false;
  drag2::stop = false;
}

}  // namespace fizz::packing
