// The second screw's tightening and the end of the repair. The closing runs
// once, from the first frame in which both screws are tight: the fans start,
// the panel waits 2 s, slides away for 3 s and is removed, and the handle
// opens with a cheer-up.
#include "packing/Screw2.h"

#include "packing/DragScrew.h"
#include "packing/Screw1.h"
#include "packing/hints.h"
#include "engine/animation.h"
#include "engine/collider.h"
#include "engine/engine.h"
#include "engine/sequence.h"
#include "shell/SoundManager.h"
#include "station/ops.h"

namespace fizz {

FIZZ_REGISTER_SCRIPT(Screw2);

void Screw2::describe(ClassBuilder<Screw2>& c) {
  c.field("fan1", &Screw2::fan1);
  c.field("fan2", &Screw2::fan2);
  c.field("fan3", &Screw2::fan3);
  c.field("fan4", &Screw2::fan4);
  c.field("fan5", &Screw2::fan5);
  c.field("fan6", &Screw2::fan6);
  c.field("screw", &Screw2::screw);
  c.field("sound", &Screw2::sound);
  c.field("screw1", &Screw2::screw1);
  c.field("screw2", &Screw2::screw2);
}

void Screw2::touch(Collider& other) {
  station::hideHint();
  DragScrew::stop = false;
  station::setCollider(screw1.get(), false);
  station::setCollider(&object(), false);
  Sequence story(*this);
  screwing::tighten(story, *this, other.object(), kAtScrew, screw, sound,
                    [](Script& self) { static_cast<Screw2&>(self).screw2 = true; })
      .then([this] {
        station::setCollider(screw1.get(), true);
        station::pointHint(packing::kOnScrewdriver);
        DragScrew::stop = true;
      })
      .start();
}

void Screw2::frame() {
  if (closing_ || !Screw1::screw1 || !screw2) return;
  closing_ = true;
  station::hideHint();
  for (auto* f : {&fan1, &fan2, &fan3, &fan4, &fan5, &fan6})
    if (SceneObject* fan = f->get())
      if (auto* a = fan->get<AnimationPlayer>()) a->setEnabled(true);
  SceneObject* panel = engine().find("MiniGame");
  if (!panel) return;
  Handle<SceneObject> p = panel;
  Sequence(*this)
      .then([this, p] { return p ? engine().tweens().moveAxis(*p.get(), Axis::Y, -10.0f, 3.0f).delay(2.0f) : Tween(); })
      .then([this, p] {
        station::pointHint(packing::kOnHandle);
        station::setCollider(station::childOf(engine(), "Controls", "Handle"), true);
        SoundManager::playRandomCheerUp();
        Screw1::screw1 = false;
        screw2 = false;
        if (SceneObject* gone = p.get()) engine().destroy(*gone);
      })
      .start();
}

}  // namespace fizz
