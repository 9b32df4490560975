// The frost animation, taken at the start.
#include "processing/FreezeGlassTextureAnimator.h"

#include "engine/object.h"

namespace fizz {

FIZZ_REGISTER_SCRIPT(FreezeGlassTextureAnimator);

Handle<AnimationPlayer> FreezeGlassTextureAnimator::animator;

void FreezeGlassTextureAnimator::describe(ClassBuilder<FreezeGlassTextureAnimator>& c) {
  c.state("animator", &FreezeGlassTextureAnimator::animator);
}

// The lever's freezeTexture reads this static handle to switch the player on, so this start must
// have run before the frost is due.
void FreezeGlassTextureAnimator::start() { animator = object().get<AnimationPlayer>(); }

}  // namespace fizz
