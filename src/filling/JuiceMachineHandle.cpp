// The machine part's player is switched on again every frame.
#include "filling/JuiceMachineHandle.h"

#include "engine/object.h"

namespace fizz {

FIZZ_REGISTER_SCRIPT(JuiceMachineHandle);

void JuiceMachineHandle::start() { anim = object().get<AnimationPlayer>(); }

void JuiceMachineHandle::frame() {
  if (AnimationPlayer* p = anim.get()) p->setEnabled(true);
}

}  // namespace fizz
