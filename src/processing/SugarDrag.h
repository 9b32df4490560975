// SugarDrag: the sugar spoon "Sugar". It is dragged onto the mixing tank;
// on contact it pours its sugar in and moves aside, which opens the mixer.
// Its sprites are raised on every drag step and lowered once per release.
#pragma once

#include "platform/script.h"
#include "platform/sound.h"

namespace fizz {

class SugarDrag : public Script {
  FIZZ_SCRIPT(SugarDrag)
 public:
  Vec3 objectInitialPosition{};
  bool stop = false;
  Handle<SceneObject> sugar;  // the spoon that performs the pour
  Handle<SceneObject> mixer;  // opened at the pour's end
  Handle<SoundSource> audioSource;
  Handle<SoundSource> appreciate;

  static void describe(ClassBuilder<SugarDrag>& c);
  void start() override;
  void drag() override;
  void release() override;
  void touch(Collider& other) override;
};

}  // namespace fizz
