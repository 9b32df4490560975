// A fruit's drag and its jump into the target. The touch reacts to whatever
// it touched and switches that object's box collider off until the jump
// ends, so the target takes one fruit at a time. A fruit is raised even
// while another jumps: only the drag is blocked.
#include "processing/FruitDrag.h"

#include "engine/collider.h"
#include "engine/engine.h"
#include "engine/sequence.h"
#include "processing/Counter.h"
#include "processing/CreateFlavor.h"
#include "station/ops.h"

namespace fizz {

FIZZ_REGISTER_SCRIPT(FruitDrag);

bool FruitDrag::stop = false;

void FruitDrag::describe(ClassBuilder<FruitDrag>& c) {
  describeDrag(c);
  c.state("stop", &FruitDrag::stop);
}

void FruitDrag::released() {
  if (CreateFlavor::count <= 1)
    station::pointHint(kNextFruit);
  else if (CreateFlavor::count == 2)
    station::hideHint();
}

void FruitDrag::touch(Collider& other) {
  stop = true;
  SceneObject& fruit = object();
  station::lowerSprites(fruit);
  CreateFlavor::count += 1;

  Handle<BoxCollider> touched = other.object().get<BoxCollider>();
  Handle<BoxCollider> own = fruit.get<BoxCollider>();
  station::stopIdle(fruit);
  if (touched) touched->setEnabled(false);
  if (own) own->setEnabled(false);

  Sequence(*this)
      .then([this] {
        TweenEngine& tw = engine().tweens();
        tw.rotateBy(object(), {0, 0, 360}, 1.0f);
        return tw.localJump(object(), {0.056f, 0.928f, 0}, 1.0f, 1, 1.0f);
      })
      .then([this, touched, own] {
        stop = false;
        if (touched) touched->setEnabled(true);
        if (own) own->setEnabled(true);
        Counter::count += 1;
        SceneObject& f = object();
        f.remove(this);
        f.engine().destroy(f);
      })
      .start();
}

}  // namespace fizz
