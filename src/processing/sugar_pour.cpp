// The spoon's pour, as a sequence of tweens on the spoon.
#include "processing/sugar_pour.h"

#include "engine/engine.h"
#include "engine/sequence.h"
#include "station/ops.h"

namespace fizz::sugar {

namespace {
void stream(Engine& e, bool on) {
  if (SceneObject* s = station::childOf(e, "Sugar", "MilkP")) s->setActive(on);
}
}  // namespace

void pour(Script& teller, SceneObject& spoon, PourSteps steps) {
  Handle<SceneObject> at = &spoon;
  Engine& e = teller.engine();
  Sequence(teller)
      .then([at, &e] {  // to the pouring point, tipping
        e.tweens().rotate(*at, {0, 0, kTilt}, 1.0f);
        return e.tweens().move(*at, kPourPoint, 1.0f);
      })
      .then([at, &e, on = steps.streamOn] {  // shakes with the stream showing
        stream(e, true);
        if (on) on();
        return e.tweens().move(*at, kShakeTo, 0.25f).loops(8, LoopType::BackAndForth);
      })
      .then([at, &e, off = steps.streamOff] {  // back to the side, upright
        stream(e, false);
        if (off) off();
        e.tweens().rotate(*at, {0, 0, 0}, 1.0f);
        return e.tweens().move(*at, kRestPoint, 1.0f);
      })
      .then([done = steps.done] {
        if (done) done();
      })
      .start();
}

}  // namespace fizz::sugar
