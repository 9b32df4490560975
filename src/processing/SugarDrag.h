// SugarDrag: the sugar spoon "Sugar". It is dragged onto the mixing tank;
// on contact it pours its sugar in and moves aside, which opens the mixer.
// Its sprites are raised on every drag step and lowered once per release.
#pragma once

#include "engine/sound.h"
#include "station/draggable.h"

namespace fizz {

class SugarDrag : public station::Draggable {
  FIZZ_SCRIPT(SugarDrag)
 public:
  static constexpr station::HintSpot kOverTank{{-0.04f, 0.29f}, 130, {-0.04f, 0.22f}};
  static constexpr station::HintSpot kOnSpoon{{-3.81f, -0.31f}, 0, {-3.81f, -0.25f}};
  static constexpr station::HintSpot kOnMixer{{0.04f, 1.08f}, 0, {0.04f, 1.13f}};

  bool stop = false;
  Handle<SceneObject> sugar;  // the spoon that performs the pour
  Handle<SceneObject> mixer;  // opened at the pour's end
  Handle<SoundSource> pourSound;
  Handle<SoundSource> appreciate;

  SugarDrag() : Draggable({.raise = false, .carryHint = kOverTank}) {}
  static void describe(ClassBuilder<SugarDrag>& c);
  void touch(Collider& other) override;

 protected:
  bool dragBlocked() const override { return stop; }
  void dragged() override;
  void released() override;
};

}  // namespace fizz
