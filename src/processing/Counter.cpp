// The fruit counter. `count` and `fillColor` are Processing leftovers: a
// visit left half-way counts nothing into the next one.
#include "processing/Counter.h"

#include "engine/object.h"
#include "shell/Indicator.h"
#include "shell/SoundManager.h"
#include "station/ops.h"

namespace fizz {

FIZZ_REGISTER_SCRIPT(Counter);

int Counter::count = 0;
bool Counter::fillColor = false;

void Counter::describe(ClassBuilder<Counter>& c) {
  c.field("handle", &Counter::handle);
  c.state("count", &Counter::count);
  c.state("fillColor", &Counter::fillColor);
}

void Counter::frame() {
  if (count != 2) return;
  count = 0;
  SoundManager::playRandomCheerUp();
  Indicator::pointTheHint({8.15f, -1.73f}, -44.82f, {8.15f, -1.63f});
  station::setCollider(handle.get(), true);
}

}  // namespace fizz
