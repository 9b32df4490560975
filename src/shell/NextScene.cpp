// The Labeling completion: the rack survives, its flag opens the next station.
#include "shell/NextScene.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "shell/LoadingScene.h"
#include "shell/states.h"

namespace fizz {

// Carries the finished rack into later scenes through a static handle, which Navigation, home and
// nextttt use to hide it and Nexts to show it again.
FIZZ_REGISTER_SCRIPT(NextScene);


void NextScene::describe(ClassBuilder<NextScene>& c) {
  c.field("bottles", &NextScene::bottles);
  c.state("bottlesDuplicate", &NextScene::bottlesDuplicate);
}

void NextScene::press() {
  if (SceneObject* rack = bottles.get()) {
    // The new rack replaces the kept one only now that it is kept.
    if (SceneObject* old = bottlesDuplicate.get(); old && old != rack) engine().destroy(*old);
    engine().keepAcrossLoads(*rack);
    bottlesDuplicate = bottles;
  } else {
    // The rack kept before stays kept: the later stations still have bottles.
    Log::warnOnce("NextScene.bottles", "NextScene on \"" + object().path() + "\" has no bottles to keep");
  }
  states::bottlefilling1 = true;
  LoadingScene::LoadScene(1);
}

}  // namespace fizz
