// The spoon's pour, as a chain of tweens on the spoon. A spoon destroyed on
// the way ends the chain with its tweens.
#include "processing/sugar_pour.h"

#include <memory>

#include "platform/engine.h"
#include "processing/station_ops.h"

namespace fizz::sugar {

namespace {
void stream(bool on) {
  if (SceneObject* s = station::childOf("Sugar", "MilkP")) s->setActive(on);
}
}  // namespace

void pour(SceneObject& spoon, PourSteps steps) {
  TweenEngine& tw = spoon.engine().tweens();
  Handle<SceneObject> self = &spoon;
  auto s = std::make_shared<PourSteps>(std::move(steps));
  tw.rotate(spoon, {0, 0, kTilt}, 1.0f);
  tw.move(spoon, kPourPoint, 1.0f).onComplete([self, s] {
    SceneObject* o = self.get();
    if (!o) return;
    stream(true);
    if (s->streamOn) s->streamOn();
    o->engine().tweens().move(*o, kShakeTo, 0.25f).loops(8, LoopType::BackAndForth).onComplete([self, s] {
      SceneObject* p = self.get();
      if (!p) return;
      stream(false);
      if (s->streamOff) s->streamOff();
      TweenEngine& t = p->engine().tweens();
      t.rotate(*p, {0, 0, 0}, 1.0f);
      t.move(*p, kRestPoint, 1.0f).onComplete([s] {
        if (s->done) s->done();
      });
    });
  });
}

}  // namespace fizz::sugar
