// The cinnamon bowl: 1 s tipping over the target, 1 s of cinnamon sliding
// in, 1 s leaving; then counted and destroyed.
#include "processing/CinamonBowl.h"

#include "engine/collider.h"
#include "engine/engine.h"
#include "engine/sequence.h"
#include "processing/CounterForCola.h"

namespace fizz {

// Plays the bowl's part of the cola mini-game: a contact shuts the other ingredients and the two
// colliders involved, then one Sequence tips the bowl, slides the cinnamon and moves the bowl
// away. Each step but the last returns the tween the next one waits for, and `stop` blocks
// dragging meanwhile. The last step adds to the shared CounterForCola::count and opens again what
// touch() shut.
FIZZ_REGISTER_SCRIPT(CinamonBowl);

void CinamonBowl::describe(ClassBuilder<CinamonBowl>& c) {
  describeDrag(c);
  c.field("stop", &CinamonBowl::stop);
  c.field("cinnamon", &CinamonBowl::cinnamon);
  c.field("oil", &CinamonBowl::oil);
  c.field("citrus", &CinamonBowl::citrus);
  c.field("kolanul", &CinamonBowl::kolanul);
  c.field("vanilla", &CinamonBowl::vanilla);
}

void CinamonBowl::setOthers(bool on) { cola::setOthers({oil.get(), citrus.get(), kolanul.get(), vanilla.get()}, on); }

void CinamonBowl::touch(Collider& other) {
  setOthers(false);
  SceneObject& bowl = object();
  station::stopIdle(bowl);
  stop = true;
  station::lowerSprites(bowl);
  Handle<Collider> own = bowl.get<Collider>();
  Handle<BoxCollider> touched = other.object().get<BoxCollider>();
  if (own) own->setEnabled(false);
  if (touched) touched->setEnabled(false);

  Sequence(*this)
      .then([this] {  // tips over the target
        TweenEngine& tw = engine().tweens();
        // Only the move below is returned and waited for; the turn runs beside it and, also
        // lasting 1 s, fits in the same step.
        tw.rotateBy(object(), {0, 0, -101.891f}, 1.0f);
        return tw.localMove(object(), {-0.53f, 0.67f, -0.515625f}, 1.0f);
      })
      .then([this] {  // the cinnamon slides in (none: the bowl leaves at once)
        SceneObject* c = cinnamon.get();
        return c ? engine().tweens().localMove(*c, {1.79f, 1.221f, 0}, 1.0f) : Tween();
      })
      .then([this] {
        if (SceneObject* c = cinnamon.get()) engine().destroy(*c);
        return engine().tweens().localMoveAxis(object(), Axis::X, 20, 1.0f);  // leaves
      })
      .then([this, own, touched] {
        CounterForCola::count += 1;
        stop = false;
        if (touched) touched->setEnabled(true);
        if (own) own->setEnabled(true);
        setOthers(true);
        // Destroying comes last, since the lines above still use this component's fields.
        engine().destroy(object());
      })
      .start();
}

}  // namespace fizz
