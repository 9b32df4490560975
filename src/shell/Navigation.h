// Navigation: the main menu's play button and the level selection's five
// station buttons with their locks. A station opens when its unlock flag is
// set; the "bottleFilling" and "Delivery" buttons record their number and arm
// the next loading screen's interstitial even while locked.
#pragma once

#include "engine/math.h"
#include "engine/object.h"
#include "engine/script.h"
#include "engine/sound.h"

namespace fizz {

class Navigation : public Script {
  FIZZ_SCRIPT(Navigation)
 public:
  // Lock images over the "Labeling", "bottleFilling", "Packing" and "Delivery" buttons.
  Handle<SceneObject> lock1, lock2, lock3, lock4;
  // Click sounds of the station buttons and of the play button.
  Handle<SoundSource> processingg, labelingg, bottlefillingg, packingg, deliveryy;
  Handle<SoundSource> Play;
  // A press on a locked station's button: its button and lock shake and the
  // "locked" sound plays (buttons in the order of the locks).
  Handle<SceneObject> button1, button2, button3, button4;
  Handle<SoundSource> locked;

  void play();
  void processing(int num);
  void labeling(int num);
  void bottleFilling(int num);
  void packing(int num);
  void delivery(int num);

  static void describe(ClassBuilder<Navigation>& c);
  void start() override;
  void frame() override;

 private:
  void refuse(const Handle<SceneObject>& button, const Handle<SceneObject>& lock);
  Handle<SceneObject> shaking_[2];
  Vec2 shakeRest_[2]{};
  double shakeStart_ = -1;
};

}  // namespace fizz
