// The cola counter. While a cola copy lives `fillColor` is cleared every
// frame; the pan's end sets it and destroys the copy. Both it and `count`
// are Processing leftovers, put back when the station starts, so a later
// visit's colour bar does not fill before its own mini-game ends.
#include "processing/CounterForCola.h"

#include "engine/engine.h"
#include "processing/CreateFlavor.h"
#include "shell/Indicator.h"
#include "shell/SoundManager.h"

namespace fizz {

FIZZ_REGISTER_SCRIPT(CounterForCola);

int CounterForCola::count = 0;
bool CounterForCola::fillColor = false;

void CounterForCola::describe(ClassBuilder<CounterForCola>& c) {
  c.state("count", &CounterForCola::count);
  c.state("fillColor", &CounterForCola::fillColor);
}

void CounterForCola::frame() {
  fillColor = false;
  if (count != kIngredients) return;
  SoundManager::playRandomCheerUp();
  count = 0;
  Engine& e = engine();
  SceneObject* cam = e.find("Main Camera");
  if (!cam) return;
  e.tweens().moveAxis(*cam, Axis::X, 0, 1.0f).onComplete([] {
    Indicator::pointTheHint({4.31f, -0.32f}, 0, {4.31f, -0.25f});
    fillColor = true;
    if (SceneObject* copy = CreateFlavor::dup.get()) copy->engine().destroy(*copy);
  });
}

}  // namespace fizz
