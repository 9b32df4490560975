// HandleControl: the heating and cooling lever. Armed by "Fire" it lights
// the flames and, 4 s later ("wait"), opens "Cold"; armed by "Cold" it shuts
// every earlier control, raises the freezing glass, frosts it 2 s later
// ("freezeTexture") and shows the completion button 4 s after that
// ("nextenable"). The three steps run as delayed calls by name.
#pragma once

#include "engine/script.h"
#include "engine/sound.h"

namespace fizz {

class HandleControl : public Script {
  FIZZ_SCRIPT(HandleControl)
 public:
  // Local positions of the lever.
  static constexpr Vec3 kOn{-2.571f, -1.318f, 0};
  static constexpr Vec3 kOff{-2.764f, -1.831f, 0};
  static constexpr float kGlassY = 0.25f;

  Handle<SceneObject> fireParticle1, fireParticle2, fireParticle3, fireParticle4;
  Handle<SceneObject> taskparticle;  // the completion effect
  Handle<SceneObject> freezeGlass;
  Handle<SceneObject> mixer, sugar, flavor, flavor1;  // earlier controls, shut by the cooling pull
  Handle<SceneObject> next;                           // the completion button, inactive at first
  Handle<SoundSource> firesound;
  Handle<SoundSource> complete;

  static void describe(ClassBuilder<HandleControl>& c);
  void press() override;
  void wait();
  void freezeTexture();
  void nextenable();
};

}  // namespace fizz
