// "Cold": its collider is opened by the lever's "wait", 4 s after heating.
#include "processing/ColdControl.h"

#include "engine/collider.h"
#include "engine/engine.h"
#include "processing/FireControl.h"
#include "processing/HandleControl.h"
#include "shell/Indicator.h"
#include "station/ops.h"

namespace fizz {

FIZZ_REGISTER_SCRIPT(ColdControl);

bool ColdControl::coldClicked = false;

void ColdControl::describe(ClassBuilder<ColdControl>& c) {
  c.field("handleobject", &ColdControl::handleobject);
  c.field("handle", &ColdControl::handle);
  c.field("fireParticle1", &ColdControl::fireParticle1);
  c.field("fireParticle2", &ColdControl::fireParticle2);
  c.field("fireParticle3", &ColdControl::fireParticle3);
  c.field("fireParticle4", &ColdControl::fireParticle4);
  c.state("coldClicked", &ColdControl::coldClicked);
}

// The flag is static and outlives the scene's objects; without this reset a cold press from an
// earlier visit would still arm the lever.
void ColdControl::start() { coldClicked = false; }

void ColdControl::press() {
  station::setCollider(&object(), false);
  station::setCollider(handleobject.get(), true);
  for (auto* f : {&fireParticle1, &fireParticle2, &fireParticle3, &fireParticle4})
    if (SceneObject* o = f->get()) o->setActive(false);
  FireControl::fireClicked = false;
  Indicator::hideTheHint();
  // The hint comes once the lever is back where it points (unless it was
  // pulled on the way).
  if (SceneObject* lever = handle.get())
    engine().tweens().localMove(*lever, HandleControl::kOff, 1.0f).onComplete([pull = handleobject] {
      const SceneObject* p = pull.get();
      const Collider* c = p ? p->get<Collider>() : nullptr;
      if (c && c->enabled()) Indicator::pointTheHint({-2.27f, -2.45f}, 0, {-2.27f, -2.4f});
    });
  else
    Indicator::pointTheHint({-2.27f, -2.45f}, 0, {-2.27f, -2.4f});
  coldClicked = true;
}

}  // namespace fizz
