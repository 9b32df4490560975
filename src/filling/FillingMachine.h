// FillingMachine: the filler head of "bottleFilling". Each press runs one
// filling cycle (head down, four streams pour for 3 s while the liquid of
// the set under the head rises, head up, rack and table lines move on by
// one set); one second after the third cycle `minigame` pans the camera to
// the capping area and starts the capping animation of "BottleSet1".
// Its start shows the kept rack and must run before FindBottles' start
// (the scene lists the head before the layout object).
#pragma once

#include "engine/math.h"
#include "engine/script.h"
#include "engine/sound.h"
#include "station/hint.h"

namespace fizz {

class FillingMachine : public Script {
  FIZZ_SCRIPT(FillingMachine)
 public:
  static constexpr float kDownY = 1.2f;      // the head pours here
  static constexpr float kRestY = 2.28f;     // and rests here between cycles
  static constexpr float kStep = 3.04f;      // the rack moves on by one set per cycle
  static constexpr float kTopUp = 2.6f;      // the liquid rises while its height is at most this
  static constexpr float kRise = 0.028f;     // per frame
  static constexpr float kWidth = 0.91f;     // of the rising liquid sprites
  static constexpr float kCappingX = 9.63f;  // the camera's x over the capping area
  static constexpr station::HintSpot kHint{{-0.43f, 0.01f}, 0, {-0.43f, 0.11f}};  // taps the head

  // Working state of this visit.
  float f = 0;  // target world x of the rack
  float a = 0;  // height of the rising liquid
  int i = 0;    // cycle under way or last finished: 0, then 1 to 3

  Handle<SceneObject> particle1, particle2, particle3, particle4;  // the four pour streams
  Color orange{1.0f, 0.55f, 0.0f, 1.0f};                           // stream colour of the orange drink
  Handle<SoundSource> sound;                                       // the pouring sound

  static void describe(ClassBuilder<FillingMachine>& c);
  void start() override;
  void press() override;
  void frame() override;
  void minigame();

 private:
  void streams(bool on);
};

}  // namespace fizz
