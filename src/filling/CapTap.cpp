// Dropping caps and the end of the station. Copies are named "Cap(Clone)",
// so the next press still finds the template and not a falling copy. The
// rack's bottles carry caps named "Cap" too, so the template is looked up
// among the scene's root objects first (it is one; a bottle's cap never is).
#include "filling/CapTap.h"

#include "filling/Cap1.h"
#include "filling/Cap2.h"
#include "filling/Cap3.h"
#include "filling/Cap4.h"
#include "engine/collider.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "run/run_state.h"

namespace fizz {

FIZZ_REGISTER_SCRIPT(CapTap);

void CapTap::describe(ClassBuilder<CapTap>& c) {
  c.field("next", &CapTap::next);
  c.field("complete", &CapTap::complete);
  c.field("particle", &CapTap::particle);
  c.state("fillFinished", &run::state.fillFinished);
  c.onReset([] { run::dropFinishedRack(); });
}

namespace {
SceneObject* capTemplate(Engine& e) {
  for (const auto& root : e.roots())
    if (root->name() == "Cap" && root->activeInHierarchy() && !root->pendingDestroy()) return root.get();
  return e.find("Cap");
}
}  // namespace

void CapTap::press() {
  SceneObject* templ = capTemplate(engine());
  if (!templ) {
    Log::warnOnce("CapTap.Cap", "CapTap: no visible cap template \"Cap\" to copy");
    return;
  }
  SceneObject& copy = engine().instantiate(*templ, templ->transform().position());
  if (Body* body = copy.get<Body>()) body->gravityScale = kCapGravity;
}

void CapTap::frame() {
  for (bool applied : {Cap1::cap1applied, Cap2::cap2applied, Cap3::cap3applied, Cap4::cap4applied})
    if (applied)
      if (BoxCollider* box = object().get<BoxCollider>()) box->setEnabled(true);
  if (!(Cap1::cap1applied && Cap2::cap2applied && Cap3::cap3applied && Cap4::cap4applied)) return;
  if (SoundSource* s = complete.get()) s->play();
  if (SceneObject* p = particle.get()) p->setActive(true);
  if (SceneObject* n = next.get()) n->setActive(true);
  Cap1::cap1applied = Cap2::cap2applied = Cap3::cap3applied = Cap4::cap4applied = false;
  // Every bottle is capped: a cap still falling lands on nothing, so it sets
  // no flag for the next visit. The next visit's layout opens the lock again.
  Cap1::triggerdisable = true;
  // The rack is filled and capped: this is what a later replay left half-way
  // puts back.
  run::state.fillFinished = true;
  run::dropFinishedRack();
}

}  // namespace fizz
