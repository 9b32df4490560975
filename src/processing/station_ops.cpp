// Drag helpers of the Processing station. The pointer depth of 10 puts the
// dragged object on the z = 0 plane for a camera at z -10.
#include "processing/station_ops.h"

#include <vector>

#include "platform/camera.h"
#include "platform/collider.h"
#include "platform/engine.h"
#include "platform/sprite.h"

namespace fizz::station {

Vec3 pointerWorld() {
  Engine& e = Engine::current();
  const Vec2 p = e.input().pointerPosition();
  Camera* cam = e.mainCamera();
  if (!cam) return {p.x, p.y, 0};
  return cam->screenToWorld({p.x, p.y, 10});
}

void followPointer(SceneObject& object) { object.transform().setPosition(pointerWorld()); }

void shiftSprites(SceneObject& object, int by) {
  std::vector<Sprite*> sprites;
  object.getInChildren<Sprite>(sprites, false);
  for (Sprite* s : sprites) s->sortingOrder += by;
}

void setCollider(SceneObject* object, bool on) {
  if (!object) return;
  if (Collider* c = object->get<Collider>()) c->setEnabled(on);
}

SceneObject* childOf(const char* root, const char* path) {
  SceneObject* r = Engine::current().find(root);
  return r ? r->findChild(path) : nullptr;
}

}  // namespace fizz::station
