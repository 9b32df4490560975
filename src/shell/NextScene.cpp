// The Labeling completion: the rack survives, its flag opens the next station.
#include "shell/NextScene.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "shell/LoadingScene.h"
#include "shell/states.h"

namespace fizz {

FIZZ_REGISTER_SCRIPT(NextScene);

Handle<SceneObject> NextScene::bottlesDuplicate;

void NextScene::describe(ClassBuilder<NextScene>& c) {
  c.field("bottles", &NextScene::bottles);
  c.state("bottlesDuplicate", &NextScene::bottlesDuplicate);
}

void NextScene::press() {
  if (SceneObject* rack = bottles.get())
    engine().keepAcrossLoads(*rack);
  else
    Log::warnOnce("NextScene.bottles", "NextScene on \"" + object().path() + "\" has no bottles to keep");
  bottlesDuplicate = bottles;
  states::bottlefilling1 = true;
  LoadingScene::LoadScene(1);
}

}  // namespace fizz
