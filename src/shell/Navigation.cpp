// Station and play buttons, the lock display and the screen's start rules.
// Loads are requests: the rest of a handler still runs in this frame.
#include "shell/Navigation.h"

#include <cmath>
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/ui.h"
#include "run/run_state.h"
#include "shell/GameManager.h"
#include "shell/NextScene.h"
#include "shell/states.h"

namespace fizz {

// Turns button presses into scene load requests, gated by the unlock flags in states. A press on
// an open station clicks and loads; on a closed one it goes to refuse, which starts a shake that
// frame then carries on. Some presses also write to the shared GameManager. Stations load straight
// through the engine, so an armed flag waits there until a loading screen next runs.
FIZZ_REGISTER_SCRIPT(Navigation);

namespace {
void playClick(const Handle<SoundSource>& source) {
  if (SoundSource* s = source.get()) s->play();
}
// LoadingScene uses this pair at 80 % fill: it clears the flag and picks the interstitial by
// number, where 1, 3 and 5 give one and other numbers none.
void record(int num) {
  GameManager& gm = GameManager::Instance();
  gm.selectionButton = num;
  gm.adStatusCheck = true;
}
// Works one way: a hidden lock is not shown again here, even if its flag is cleared.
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
  c.field("button1", &Navigation::button1);
  c.field("button2", &Navigation::button2);
  c.field("button3", &Navigation::button3);
  c.field("button4", &Navigation::button4);
  c.field("locked", &Navigation::locked);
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
  if (!states::labelling1) return refuse(button1, lock1);
  playClick(labelingg);
  engine().loadScene("Labeling");
}

void Navigation::bottleFilling(int num) {
  if (states::bottlefilling1) {
    playClick(bottlefillingg);
    engine().loadScene("bottleFilling");
  } else {
    refuse(button2, lock2);
  }
  // Reached after a refusal too, so an earlier station's number is overwritten even when no scene
  // loads.
  record(num);
}

void Navigation::packing(int /*num*/) {
  if (!states::packing1) return refuse(button3, lock3);
  playClick(packingg);
  engine().loadScene("Packing");
}

void Navigation::delivery(int num) {
  if (states::delivery1) {
    playClick(deliveryy);
    engine().loadScene("Delivery");
  } else {
    refuse(button4, lock4);
  }
  record(num);
}

void Navigation::start() {
  run::restoreFinishedRack();  // what a replay of a finished station left half-way undid
  // Looked up after the restore, so the rack kept at that point is the one hidden; Nexts shows it
  // again.
  if (SceneObject* rack = NextScene::bottlesDuplicate.get()) rack->setActive(false);
  if (Camera* cam = engine().mainCamera()) cam->aspect = 1.5f;
  engine().input().setMultiTouch(false);
}

void Navigation::refuse(const Handle<SceneObject>& button, const Handle<SceneObject>& lock) {
  if (SoundSource* s = locked.get()) s->playOnce(s->clip);
  for (int k = 0; k < 2; ++k) {  // a shake still running ends where it began
    // Must run before the new rest position is read: a second press while the button is 10 pixels
    // off would otherwise save the shifted place as its rest.
    if (UiRect* r = shaking_[k].get() ? shaking_[k]->get<UiRect>() : nullptr) r->position = shakeRest_[k];
    shaking_[k] = k == 0 ? button : lock;
    if (UiRect* r = shaking_[k].get() ? shaking_[k]->get<UiRect>() : nullptr) shakeRest_[k] = r->position;
  }
  shakeStart_ = engine().time().time;
}

void Navigation::frame() {
  hideIf(states::labelling1, lock1);
  hideIf(states::bottlefilling1, lock2);
  hideIf(states::packing1, lock3);
  hideIf(states::delivery1, lock4);
  // A negative start time means no shake is running.
  if (shakeStart_ < 0) return;
  // A side to side shake, 9 times a second, dying away over 0.4 s.
  constexpr double kShakeSeconds = 0.4, kShakesPerSecond = 9, kShakePixels = 14;
  const double t = engine().time().time - shakeStart_;
  const bool done = t >= kShakeSeconds;
  // The swing shrinks linearly to nothing. At t = 1/36 s the sine is 1, giving 14 * (1 - 0.069),
  // about 13 pixels; from 0.4 s on the offset is exactly 0, so the last write puts both back at
  // rest.
  const float dx = done ? 0.0f
                        : static_cast<float>(std::sin(t * kShakesPerSecond * 2 * 3.14159265358979) * kShakePixels *
                                             (1 - t / kShakeSeconds));
  for (int k = 0; k < 2; ++k)
    if (UiRect* r = shaking_[k].get() ? shaking_[k]->get<UiRect>() : nullptr)
      r->position = {shakeRest_[k].x + dx, shakeRest_[k].y};
  if (done) shakeStart_ = -1;
}

}  // namespace fizz
