// The tank wheel. Its collider is its gate (the flavour pour enables it).
// The fill runs per frame: from 0 it takes 131 frames and ends at about 1.31.
#include "processing/WaterWheelClick.h"

#include "engine/object.h"
#include "processing/WaterPipeWheelClick.h"
#include "processing/WaterWill.h"
#include "shell/Indicator.h"
#include "station/ops.h"

namespace fizz {

// Runs the tank's fill. A press shuts this wheel's collider, opens the pipe wheel's and sets
// `waterWheelClick`; from then on frame() raises `i` and writes it as the height of the sprite
// WaterWill holds. Each wheel's running frames reset the other's level, so a drain starts from a
// full 1.3 and the next fill from 0.
FIZZ_REGISTER_SCRIPT(WaterWheelClick);

bool WaterWheelClick::waterWheelClick = false;
Handle<AnimationPlayer> WaterWheelClick::anim;
float WaterWheelClick::i = 0;

void WaterWheelClick::describe(ClassBuilder<WaterWheelClick>& c) {
  c.field("watersound", &WaterWheelClick::watersound);
  c.state("waterWheelClick", &WaterWheelClick::waterWheelClick);
  c.state("anim", &WaterWheelClick::anim);
  c.state("i", &WaterWheelClick::i);
}

void WaterWheelClick::press() {
  station::setCollider(station::childOf(engine(), "Water", "Water Tank Wheel"), false);
  station::setCollider(station::childOf(engine(), "Water", "Water Pipe/Wheel"), true);
  anim = object().get<AnimationPlayer>();
  waterWheelClick = true;
  if (AnimationPlayer* a = anim.get()) a->setEnabled(true);
  if (SoundSource* s = watersound.get()) s->play();
}

void WaterWheelClick::frame() {
  if (!waterWheelClick) return;
  if (i <= kFull) {
    i += kStep;
    if (Sprite* water = WaterWill::spriterendererComponent.get()) water->size = {WaterWill::kWidth, i};
    WaterPipeWheelClick::i = WaterPipeWheelClick::kFull;
    Indicator::hideTheHint();
    return;
  }
  // Reached on the frame after the level passes 1.3, and once per fill because the flag is cleared
  // here. `i` stays past 1.3 until a drain or the leftovers list resets it.
  Indicator::pointTheHint({0.95f, 0.34f}, 0, {0.95f, 0.4f});
  if (SoundSource* s = watersound.get()) s->stop();
  waterWheelClick = false;
  if (AnimationPlayer* a = anim.get()) a->setEnabled(false);
}

}  // namespace fizz
