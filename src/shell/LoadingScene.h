// LoadingScene: the loading screen between a finished station and its next
// scene. Fills its bar at LoadingTime per second, labels it, asks the ad
// facade for an interstitial at 80 % on an armed visit, and once the bar is
// full turns the fader and requests the scene named by SceneNumber.
#pragma once

#include "engine/script.h"
#include "engine/ui.h"

namespace fizz {

class LoadingScene : public Script {
  FIZZ_SCRIPT(LoadingScene)
 public:
  static constexpr int kSceneCount = 8;
  // Scene numbers 0..7 ("Main Menu" ... "DeliverySubScene"); nullptr outside.
  static const char* sceneName(int sceneNumber);

  static int SceneNumber;  // the scene to load next

  Handle<UiImage> LoadingBar;
  Handle<UiText> percentageText;
  float LoadingTime = 0.6f;  // fill added per second
  bool barFilled = false;    // the target scene has been requested

  // Stores the number and loads "LoadingScene" asynchronously in its place.
  static void LoadScene(int sceneNumber);
  void goToNextScene();

  static void describe(ClassBuilder<LoadingScene>& c);
  void start() override;
  void frame() override;

 private:
  // The fill kept at full precision: the bar's own value is a float, and
  // adding one frame's share to a rounded float drifts below whole percents.
  double fill_ = 0;
};

}  // namespace fizz
