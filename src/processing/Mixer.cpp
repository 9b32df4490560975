// The mixer: 1 s down, 4 s of stirring (10 back-and-forth passes of 0.4 s),
// 0.6 s up. Its collider is its gate (the sugar pour enables it).
#include "processing/Mixer.h"

#include "ads/MobAdsNetwork.h"
#include "engine/animation.h"
#include "engine/engine.h"
#include "engine/sequence.h"
#include "shell/Indicator.h"
#include "station/ops.h"

namespace fizz {

FIZZ_REGISTER_SCRIPT(Mixer);

namespace {
void blades(SceneObject& mixer, bool on) {
  if (SceneObject* five = mixer.findChild("5"))
    if (auto* a = five->get<AnimationPlayer>()) a->setEnabled(on);
}
}  // namespace

void Mixer::describe(ClassBuilder<Mixer>& c) {
  c.field("sound", &Mixer::sound);
  c.field("appreciate", &Mixer::appreciate);
}

void Mixer::start() {
  if (MobAdsNetwork* ads = MobAdsNetwork::instance.get()) ads->HideBanner();
}

void Mixer::press() {
  station::setCollider(&object(), false);
  Sequence(*this)
      .then([this] { return engine().tweens().moveAxis(object(), Axis::Y, kDownY, 1.0f); })
      .then([this] {  // stirs
        blades(object(), true);
        if (SoundSource* s = sound.get()) s->play();
        return engine().tweens().moveAxis(object(), Axis::Y, kStirY, 0.4f).loops(10, LoopType::BackAndForth);
      })
      .then([this] { return engine().tweens().moveAxis(object(), Axis::Y, kRestY, 0.6f); })
      .then([this] {  // up again: the fire opens
        station::setCollider(station::childOf(engine(), "Control", "Fire"), true);
        if (SoundSource* a = appreciate.get()) a->play();
        Indicator::pointTheHint({-2.91f, -2.45f}, 0, {-2.91f, -2.4f});
        blades(object(), false);
        station::setCollider(&object(), false);
        if (SoundSource* s = sound.get()) s->stop();
      })
      .start();
}

void Mixer::release() { Indicator::hideTheHint(); }

}  // namespace fizz
