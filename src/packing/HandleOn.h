// HandleOn: the packing machine's handle "Handle" under "Controls". Each of
// three pulls runs one 13 s packing cycle: the arm comes down over the set
// under it, lifts it, carries it to the packing place, sets it into its box,
// rises and returns while the rack brings the next set. One second after the
// third cycle `loader` pans to the loading bay and lets the truck drive in.
#pragma once

#include "engine/script.h"
#include "engine/sound.h"

namespace fizz {

class HandleOn : public Script {
  FIZZ_SCRIPT(HandleOn)
 public:
  static constexpr Vec3 kPulled{0.91f, 0.98f, 0};
  static constexpr Vec3 kRest{0.69f, 0.41f, 0};
  static constexpr float kArmDown = 0.35f, kArmUp = 2.37f;
  static constexpr float kArmHome = 0.09f, kArmPacking = 3.12f;
  static constexpr float kSetLifted = 0.87f, kSetDown = -1.12f;
  // Per cycle: the set's local x at the packing place and the rack's world x
  // after the return.
  static constexpr float kPackedX[3] = {-6.36f, -9.402f, -12.43f};
  static constexpr float kRackAfter[3] = {12.18f, 15.23f, 24.87f};
  static constexpr float kLoadingRackX = 18.59f, kLoadingCameraX = 9.53f, kTruckX = 3;

  Handle<SceneObject> machine;       // the packing arm
  Handle<SceneObject> back1, back2;  // empty boxes for the second and third set
  Handle<SoundSource> sound;         // the truck driving in
  Handle<SoundSource> machineSound;  // the machine during a cycle

  static void describe(ClassBuilder<HandleOn>& c);
  void press() override;
  void loader();

 private:
  void cycle(int k);
  int i = 0;  // packing cycles finished
};

}  // namespace fizz
