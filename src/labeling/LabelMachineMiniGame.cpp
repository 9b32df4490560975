// Opening the design board. The press has no guard of its own: the label
// machine switches this object's collider off while it runs.
#include "labeling/LabelMachineMiniGame.h"

#include "ads/MobAdsNetwork.h"
#include "engine/engine.h"
#include "engine/sequence.h"
#include "shell/NextScene.h"
#include "labeling/leftovers.h"
#include "run/run_state.h"
#include "station/hint.h"

namespace fizz {

FIZZ_REGISTER_SCRIPT(LabelMachineMiniGame);

Handle<SceneObject> LabelMachineMiniGame::duplicate;
bool LabelMachineMiniGame::stickerFirst = false;

void LabelMachineMiniGame::describe(ClassBuilder<LabelMachineMiniGame>& c) {
  c.field("miniGame", &LabelMachineMiniGame::miniGame);
  c.field("miniGamePos", &LabelMachineMiniGame::miniGamePos);
  c.state("duplicate", &LabelMachineMiniGame::duplicate);
  c.state("stickerFirst", &LabelMachineMiniGame::stickerFirst);
}

void LabelMachineMiniGame::start() {
  // This scene brings its own fresh rack. The one kept from an earlier visit
  // is only hidden: it is replaced when the new one is kept (the completion),
  // so a visit left half-way keeps the finished bottles.
  if (SceneObject* old = run::state.keptRack.get()) old->setActive(false);
  labelingLeftovers().resetAll();
  station::pointHint(kAtMachine);
  if (MobAdsNetwork* ads = MobAdsNetwork::instance.get()) ads->HideBanner();
}

void LabelMachineMiniGame::press() {
  stickerFirst = true;
  station::hideHint();
  SceneObject* board = miniGame.get();
  SceneObject* at = miniGamePos.get();
  if (board && at) {
    SceneObject& copy = engine().instantiate(*board, at->transform().position());
    copy.setActive(true);
    duplicate = &copy;
  }
  SceneObject* cam = engine().find("Main Camera");
  if (!cam) return;
  Sequence(*this)
      .then([cam] { return cam->engine().tweens().moveAxis(*cam, Axis::X, kCameraBoardX, 1.0f); })
      .then([] { station::pointHint(kAtStickers); })
      .start();
}

}  // namespace fizz
