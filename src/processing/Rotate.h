// Rotate: the pour handle of the fruit mini-game. The handle follows the
// pointer's angle around it; sixty drag steps that turn it clockwise start
// the pour, which fills the drink, pans the camera back, starts the colour
// bar and ends the mini-game copy.
#pragma once

#include "engine/script.h"
#include "engine/sound.h"

namespace fizz {

class Rotate : public Script {
  FIZZ_SCRIPT(Rotate)
 public:
  static constexpr int kPourSteps = 60;    // clockwise drag steps before the pour
  static constexpr float kMinStep = 0.2f;  // degrees a step must turn to count

  float baseAngle = 0;  // pointer angle minus handle angle at the press
  Vec3 v{};             // the handle's Euler angles after the last drag step
  int counter = 0;      // qualifying drag steps so far
  bool stoprotate = false;
  int a = 0;  // 1 once the pouring sound has been started

  Handle<SceneObject> applejuice, orangejuice, grapesjuice;  // pouring streams, inactive at first
  Handle<SceneObject> drink1, drink2, drink3;                // apple, grapes and orange drinks
  Handle<SoundSource> sound;                                 // while turning
  Handle<SoundSource> filling;                               // while pouring

  static void describe(ClassBuilder<Rotate>& c);
  void start() override;
  void press() override;
  void drag() override;
  void release() override;

 private:
  float pointerAngle() const;
  void pour(SceneObject* juice, SceneObject* drink);

  Handle<SceneObject> pouring_;  // the juice stream that runs
};

}  // namespace fizz
