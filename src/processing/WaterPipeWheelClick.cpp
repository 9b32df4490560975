// The pipe wheel. Every press opens the sugar, whether or not the water
// runs; the water runs only from a full tank. The drain runs per frame: from
// 1.3 it takes 131 frames and leaves the level at about -0.01.
#include "processing/WaterPipeWheelClick.h"

#include "engine/engine.h"
#include "processing/WaterWheelClick.h"
#include "processing/WaterWill.h"
#include "shell/Indicator.h"
#include "station/ops.h"

namespace fizz {

FIZZ_REGISTER_SCRIPT(WaterPipeWheelClick);

bool WaterPipeWheelClick::flowWater = false;
float WaterPipeWheelClick::i = WaterPipeWheelClick::kFull;

void WaterPipeWheelClick::describe(ClassBuilder<WaterPipeWheelClick>& c) {
  c.field("anim", &WaterPipeWheelClick::anim);
  c.field("water", &WaterPipeWheelClick::water);
  c.field("appreciate", &WaterPipeWheelClick::appreciate);
  c.state("flowWater", &WaterPipeWheelClick::flowWater);
  c.state("i", &WaterPipeWheelClick::i);
}

void WaterPipeWheelClick::start() { flowWater = false; }

void WaterPipeWheelClick::press() {
  station::setCollider(engine().find("Sugar"), true);
  Sprite* tank = WaterWill::spriterendererComponent.get();
  if (!tank || tank->size.y < kFull) return;
  anim = object().get<AnimationPlayer>();
  if (AnimationPlayer* a = anim.get()) a->setEnabled(true);
  flowWater = true;
  if (SoundSource* s = water.get()) s->play();
  if (SceneObject* stream = station::childOf(engine(), "Water", "Water Pipe/MilkP")) stream->setActive(true);
  if (SoundSource* s = appreciate.get()) s->play();
}

void WaterPipeWheelClick::frame() {
  if (!flowWater) return;
  if (i >= 0) {
    i -= kStep;
    if (Sprite* tank = WaterWill::spriterendererComponent.get()) tank->size = {WaterWill::kWidth, i};
    WaterWheelClick::i = 0;
    Indicator::hideTheHint();
    return;
  }
  Indicator::pointTheHint({-3.81f, -0.31f}, 0, {-3.81f, -0.25f});
  flowWater = false;
  if (AnimationPlayer* a = anim.get()) a->setEnabled(false);
  if (SoundSource* s = water.get()) s->stop();
  station::setCollider(station::childOf(engine(), "Water", "Water Pipe/Wheel"), false);
  if (SceneObject* stream = station::childOf(engine(), "Water", "Water Pipe/MilkP")) stream->setActive(false);
}

}  // namespace fizz
