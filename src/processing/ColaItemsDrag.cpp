// A simple cola ingredient: 1 s into the target, then counted and removed.
#include "processing/ColaItemsDrag.h"

#include "engine/collider.h"
#include "engine/engine.h"
#include "engine/sequence.h"
#include "processing/CounterForCola.h"

namespace fizz {

// Slides the ingredient into the target for 1 s, then counts and removes it. `stop` is static, so
// setting it in touch() blocks dragging for every ingredient of this class.
FIZZ_REGISTER_SCRIPT(ColaItemsDrag);

bool ColaItemsDrag::stop = false;

void ColaItemsDrag::describe(ClassBuilder<ColaItemsDrag>& c) {
  describeDrag(c);
  c.state("stop", &ColaItemsDrag::stop);
}

void ColaItemsDrag::touch(Collider& other) {
  SceneObject& item = object();
  station::stopIdle(item);
  stop = true;
  station::lowerSprites(item);
  Handle<Collider> own = item.get<Collider>();
  Handle<BoxCollider> touched = other.object().get<BoxCollider>();
  if (own) own->setEnabled(false);
  if (touched) touched->setEnabled(false);

  Sequence(*this)
      .then([this] {
        return engine().tweens().localMove(object(), {0.07f, -0.806f, 0}, 1.0f);
      })
      .then([this, own, touched] {
        CounterForCola::count += 1;
        // The flag outlives this object; left set, it would keep the remaining ingredients
        // blocked.
        stop = false;
        if (touched) touched->setEnabled(true);
        if (own) own->setEnabled(true);
        // The object is fetched before remove(), so that nothing goes through `this` once the
        // component is taken off.
        SceneObject& o = object();
        o.remove(this);
        o.engine().destroy(o);
      })
      .start();
}

}  // namespace fizz
