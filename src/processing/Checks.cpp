// Station start: the kept bottle rack is hidden here, and the station's
// leftovers (processing/leftovers.cpp: the gates and the class-level
// progress a visit left half-way) are put back.
#include "processing/Checks.h"

#include "engine/object.h"
#include "processing/leftovers.h"
#include "run/run_state.h"

namespace fizz {

FIZZ_REGISTER_SCRIPT(Checks);

bool Checks::selection = false;
bool Checks::flavor = false;

void Checks::describe(ClassBuilder<Checks>& c) {
  c.state("selection", &Checks::selection);
  c.state("flavor", &Checks::flavor);
}

void Checks::start() {
  if (SceneObject* rack = run::state.keptRack.get()) rack->setActive(false);
  processingLeftovers().resetAll();
}

}  // namespace fizz
