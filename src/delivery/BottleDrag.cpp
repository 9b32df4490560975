// A shop bottle's drag. The release does not look at the drag lock: a bottle
// let go while another one glides onto a shelf also goes back to its place.
#include "delivery/BottleDrag.h"

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/sound.h"

namespace fizz {

FIZZ_REGISTER_SCRIPT(BottleDrag);

bool BottleDrag::dragEnable = true;

namespace {
constexpr int kRaise = 10;           // a carried bottle is drawn above the others
constexpr float kPointerDepth = 10;  // the z = 0 plane for a camera at z -10
}  // namespace

void BottleDrag::describe(ClassBuilder<BottleDrag>& c) {
  c.field("objectInitialPosition", &BottleDrag::objectInitialPosition);
  c.field("i", &BottleDrag::i);
  c.state("dragEnable", &BottleDrag::dragEnable);
}

void BottleDrag::start() {
  std::vector<Sprite*> sprites;
  object().getInChildren<Sprite>(sprites, true);
  selectedItemsSpriteChilds.clear();
  arrayOfInitSO.clear();
  for (Sprite* s : sprites) {
    selectedItemsSpriteChilds.emplace_back(s);
    arrayOfInitSO.push_back(s->sortingOrder);
  }
}

void BottleDrag::press() {
  if (i == 0) {
    objectInitialPosition = object().transform().localPosition();
    i = 1;
  }
  for (std::size_t k = 0; k < selectedItemsSpriteChilds.size(); ++k)
    if (Sprite* s = selectedItemsSpriteChilds[k].get()) s->sortingOrder = arrayOfInitSO[k] + kRaise;
  // A bottle picked up clinks (the rack's bottles carry their own sound).
  if (SoundSource* clink = object().get<SoundSource>()) clink->playOnce(clink->clip);
}

void BottleDrag::drag() {
  if (!dragEnable) return;
  Engine& e = engine();
  Camera* cam = e.mainCamera();
  if (!cam) return;
  const Vec2 p = e.input().pointerPosition();
  object().transform().setPosition(cam->screenToWorld({p.x, p.y, kPointerDepth}));
}

void BottleDrag::release() {
  object().transform().setLocalPosition(objectInitialPosition);
  BackToNormal();
}

void BottleDrag::BackToNormal() {
  for (std::size_t k = 0; k < selectedItemsSpriteChilds.size(); ++k)
    if (Sprite* s = selectedItemsSpriteChilds[k].get()) s->sortingOrder = arrayOfInitSO[k];
}

}  // namespace fizz
