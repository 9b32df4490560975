// RateUsScript: the rate-us pop-up of the screen that carries it. Offered on
// counted screen starts (first after afterHowMuchIteration + 1 starts, then
// every afterHowMuchIteration), never once rated, never offline. While it is
// shown the game's time stands still.
#pragma once

#include "engine/script.h"
#include "engine/sound.h"

namespace fizz {

class UiImage;

class RateUsScript : public Script {
  FIZZ_SCRIPT(RateUsScript)
 public:
  static Handle<RateUsScript> instance;
  static int iterationCounter;

  int afterHowMuchIteration = 4;
  bool isCounterBased = false;
  Handle<UiImage> blackTexture;
  Handle<SceneObject> rateUsPopUp;
  Handle<SoundSource> click;  // the answer of both buttons

  void ShowRateUsPopUp();
  void HideRateUs();
  // Asks the parent gate first; the rating happens only once it is passed.
  void rateUsButton();
  void WillRateUsLaterButton();

  static void describe(ClassBuilder<RateUsScript>& c);
  void awake() override;
  void start() override;

 private:
  void rate();
};

}  // namespace fizz
