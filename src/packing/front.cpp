// The front door and the station's last step.
#include "packing/front.h"

#include "packing/back.h"
#include "packing/packing_ops.h"
#include "run/run_state.h"
#include "station/hint.h"
#include "station/ops.h"

namespace fizz {

// Finishes the station: each door's tap raises the shared count a, and frame checks it every
// frame, acting only when it equals 2.
FIZZ_REGISTER_SCRIPT(front);

int front::a = 0;

void front::describe(ClassBuilder<front>& c) {
  c.field("complete", &front::complete);
  c.field("particle", &front::particle);
  c.field("nextscene", &front::nextscene);
  c.state("a", &front::a);
  c.state("packFinished", &run::state.packFinished);
}

void front::press() { doors::shut(object()); }

void front::frame() {
  if (a != 2) return;
  station::hideHint();
  packing::clearLoadingFlags();
  if (SoundSource* s = complete.get()) s->play();
  if (SceneObject* p = particle.get()) p->setActive(true);
  if (SceneObject* n = nextscene.get()) n->setActive(true);
  a = 0;
  // Every set is crated and loaded: what a later replay left half-way puts back.
  run::state.packFinished = true;
  run::dropFinishedRack();
}

}  // namespace fizz
