// Station and play buttons, the lock display and the screen's start rules.
// Loads are requests: the rest of a handler still runs in this frame.
#include "shell/Navigation.h"

#include "platform/camera.h"
#include "platform/engine.h"
#include "run/run_state.h"
#include "shell/GameManager.h"
#include "shell/NextScene.h"
#include "shell/states.h"

namespace fizz {

FIZZ_REGISTER_SCRIPT(Navigation);

namespace {
void playClick(const Handle<SoundSource>& source) {
  if (SoundSource* s = source.get()) s->play();
}
void record(int num) {
  GameManager& gm = GameManager::Instance();
  gm.selectionButton = num;
  gm.adStatusCheck = true;
}
void hideIf(bool unlocked, const Handle<SceneObject>& lock) {
  if (!unlocked) return;
  if (SceneObject* o = lock.get()) o->setActive(false);
}
}  // namespace

void Navigation::describe(ClassBuilder<Navigation>& c) {
  c.field("lock1", &Navigation::lock1);
  c.field("lock2", &Navigation::lock2);
  c.field("lock3", &Navigation::lock3);
  c.field("lock4", &Navigation::lock4);
  c.field("processingg", &Navigation::processingg);
  c.field("labelingg", &Navigation::labelingg);
  c.field("bottlefillingg", &Navigation::bottlefillingg);
  c.field("packingg", &Navigation::packingg);
  c.field("deliveryy", &Navigation::deliveryy);
  c.field("Play", &Navigation::Play);
  c.method("play", &Navigation::play);
  c.method("processing", &Navigation::processing);
  c.method("labeling", &Navigation::labeling);
  c.method("bottleFilling", &Navigation::bottleFilling);
  c.method("packing", &Navigation::packing);
  c.method("delivery", &Navigation::delivery);
}

void Navigation::play() {
  playClick(Play);
  engine().loadScene("LevelSelection");
}

void Navigation::processing(int num) {
  playClick(processingg);
  engine().loadScene("Processing");
  record(num);
}

void Navigation::labeling(int /*num*/) {
  if (!states::labelling1) return;
  playClick(labelingg);
  engine().loadScene("Labeling");
}

void Navigation::bottleFilling(int num) {
  if (states::bottlefilling1) {
    playClick(bottlefillingg);
    engine().loadScene("bottleFilling");
  }
  record(num);
}

void Navigation::packing(int /*num*/) {
  if (!states::packing1) return;
  playClick(packingg);
  engine().loadScene("Packing");
}

void Navigation::delivery(int num) {
  if (states::delivery1) {
    playClick(deliveryy);
    engine().loadScene("Delivery");
  }
  record(num);
}

void Navigation::start() {
  run::restoreFinishedRack();  // what a replay of a finished station left half-way undid
  if (SceneObject* rack = NextScene::bottlesDuplicate.get()) rack->setActive(false);
  if (Camera* cam = engine().mainCamera()) cam->aspect = 1.5f;
  engine().input().setMultiTouch(false);
}

void Navigation::frame() {
  hideIf(states::labelling1, lock1);
  hideIf(states::bottlefilling1, lock2);
  hideIf(states::packing1, lock3);
  hideIf(states::delivery1, lock4);
}

}  // namespace fizz
