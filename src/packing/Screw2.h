// Screw2: the second screw. Its tightening is the first screw's, with the
// first screw's collider switched off while it runs. Its frame handler
// closes the repair once both screws are tight: the six fans start, the
// panel slides away 2 s later and is removed, and the packing handle opens.
#pragma once

#include "engine/script.h"
#include "engine/sound.h"

namespace fizz {

class Screw2 : public Script {
  FIZZ_SCRIPT(Screw2)
 public:
  static constexpr Vec3 kAtScrew{-1.98f, 0.81f, 0};

  Handle<SceneObject> fan1, fan2, fan3, fan4, fan5, fan6;  // the machine's fans
  Handle<SceneObject> screw;                               // the turning screw
  Handle<SoundSource> sound;                               // the screwing sound
  Handle<SceneObject> screw1;                              // the first screw

  static void describe(ClassBuilder<Screw2>& c);
  void touch(Collider& other) override;
  void frame() override;

 private:
  bool screw2 = false;    // this screw is tight
  bool closing_ = false;  // the closing sequence has started
};

}  // namespace fizz
