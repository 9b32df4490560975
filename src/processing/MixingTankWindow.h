// MixingTankWindow: the mixing tank's window shows the drink being made. It
// only watches what the station's scripts do and draws it: the flavour's
// colour arriving while the container empties (with a stream from the
// container into the tank's mouth and the pouring sound), the level rising
// while the water runs in, sparkles while the sugar falls, a swirl while the
// mixer stirs. (The bubbles of the heating and the frost of the cooling are
// the station's own effects.) A new visit starts with an empty window.
#pragma once

#include "engine/math.h"
#include "engine/script.h"
#include "engine/sound.h"

namespace fizz {

class MixingTankWindow : public Script {
  FIZZ_SCRIPT(MixingTankWindow)
 public:
  static constexpr float kFullHeight = 0.86f;  // the drink's height in a full window
  static constexpr float kFlavourShare = 0.28f;  // of the full window, the rest is water

  Handle<SceneObject> drink;        // sized sprite in the window, pivot at its bottom
  Handle<SceneObject> container;    // "Flavor" (its FlavorDrag and its "Fill" bar)
  Handle<SceneObject> stream;       // hangs from the container while it empties
  Handle<SoundSource> pourSound;    // plays while it empties
  Handle<SceneObject> sugarStream;  // the falling sugar ("Sugar/MilkP")
  Handle<SceneObject> sparkles;     // in the window while the sugar falls
  Handle<SceneObject> paddle;       // the mixer's paddle "5": its animation runs while it stirs
  Handle<SceneObject> swirl;        // in the window while the mixer stirs
  Color waterColor{0.5f, 0.84f, 1, 1};

  static void describe(ClassBuilder<MixingTankWindow>& c);
  void start() override;
  void frame() override;

  // How much flavour and water the window shows (0 to 1 each).
  float flavour() const { return flavour_; }
  float water() const { return water_; }

 private:
  float flavour_ = 0, water_ = 0;
  bool pouring_ = false, watering_ = false;
  Color flavourColor_{1, 1, 1, 1};
};

}  // namespace fizz
