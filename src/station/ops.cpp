// Pointer, sprite-order and collider helpers of the stations.
#include "station/ops.h"

#include <vector>

#include "engine/animation.h"
#include "engine/camera.h"
#include "engine/collider.h"
#include "engine/engine.h"
#include "engine/sprite.h"

namespace fizz::station {

// Helpers without state of their own: they act on the engine or object passed in, and a missing
// camera, collider, animation or root is passed over or gives a fallback.
Vec3 pointerWorld(Engine& engine) {
  const Vec2 p = engine.input().pointerPosition();
  Camera* cam = engine.mainCamera();
  if (!cam) return {p.x, p.y, 0};
  return cam->screenToWorld({p.x, p.y, 10});
}

void followPointer(SceneObject& object, Vec3 offset) {
  object.transform().setPosition(pointerWorld(object.engine()) + offset);
}

void shiftSprites(SceneObject& object, int by) {
  std::vector<Sprite*> sprites;
  object.getInChildren<Sprite>(sprites, false);
  // Relative shifts keep the sprites' order among themselves: 3 and 5 become 13 and 15.
  for (Sprite* s : sprites) s->sortingOrder += by;
}

void setCollider(SceneObject* object, bool on) {
  if (!object) return;
  if (Collider* c = object->get<Collider>()) c->setEnabled(on);
}

void stopIdle(SceneObject& object) {
  // The player is only disabled, so it stays on the object.
  if (auto* anim = object.get<AnimationPlayer>()) anim->setEnabled(false);
}

SceneObject* childOf(Engine& engine, const char* root, const char* path) {
  SceneObject* r = engine.find(root);
  // A root that isn't found gives nullptr, so callers must check the result.
  return r ? r->findChild(path) : nullptr;
}

}  // namespace fizz::station
