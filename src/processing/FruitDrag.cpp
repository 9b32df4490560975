// A fruit's drag and its jump into the target. The touch reacts to whatever
// it touched and switches that object's box collider off until the jump
// ends, so the target takes one fruit at a time.
#include "processing/FruitDrag.h"

#include "platform/animation.h"
#include "platform/collider.h"
#include "platform/engine.h"
#include "processing/Counter.h"
#include "processing/CreateFlavor.h"
#include "processing/station_ops.h"
#include "shell/Indicator.h"

namespace fizz {

bool FruitDrag::stop = false;

void FruitDrag::describe(ClassBuilder<FruitDrag>& c) {
  c.field("objectInitialPosition", &FruitDrag::objectInitialPosition);
  c.state("stop", &FruitDrag::stop);
}

void FruitDrag::start() { objectInitialPosition = object().transform().position(); }

// Raised even while another fruit jumps: only the drag is blocked.
void FruitDrag::press() { station::raiseSprites(object()); }

void FruitDrag::drag() {
  if (stop) return;
  station::followPointer(object());
  Indicator::pointTheHint({9.57f, 0.84f}, 130, {9.57f, 0.7f});
}

void FruitDrag::release() {
  if (!stop) {
    station::lowerSprites(object());
    object().transform().setPosition(objectInitialPosition);
  }
  if (CreateFlavor::count <= 1)
    Indicator::pointTheHint({12.65f, -0.61f}, 0, {12.65f, -0.49f});
  else if (CreateFlavor::count == 2)
    Indicator::hideTheHint();
}

void FruitDrag::touch(Collider& other) {
  stop = true;
  station::lowerSprites(object());
  CreateFlavor::count += 1;

  SceneObject& fruit = object();
  Handle<BoxCollider> touched = other.object().get<BoxCollider>();
  Handle<BoxCollider> own = fruit.get<BoxCollider>();
  if (auto* anim = fruit.get<AnimationPlayer>()) anim->setEnabled(false);
  if (touched) touched->setEnabled(false);
  if (own) own->setEnabled(false);

  TweenEngine& tw = engine().tweens();
  tw.rotateBy(fruit, {0, 0, 360}, 1.0f);
  Handle<SceneObject> self = &fruit;
  Handle<FruitDrag> script = this;
  tw.localJump(fruit, {0.056f, 0.928f, 0}, 1.0f, 1, 1.0f).onComplete([self, script, touched, own] {
    stop = false;
    if (touched) touched->setEnabled(true);
    if (own) own->setEnabled(true);
    Counter::count += 1;
    SceneObject* f = self.get();
    if (!f) return;
    if (FruitDrag* s = script.get()) f->remove(s);
    f->engine().destroy(*f);
  });
}

}  // namespace fizz
