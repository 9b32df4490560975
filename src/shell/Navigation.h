// Navigation: the main menu's play button and the level selection's five
// station buttons with their locks. A station opens when its unlock flag is
// set; the "bottleFilling" and "Delivery" buttons record their number and arm
// the next loading screen's interstitial even while locked.
#pragma once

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

  void play();
  void processing(int num);
  void labeling(int num);
  void bottleFilling(int num);
  void packing(int num);
  void delivery(int num);

  static void describe(ClassBuilder<Navigation>& c);
  void start() override;
  void frame() override;
};

}  // namespace fizz
