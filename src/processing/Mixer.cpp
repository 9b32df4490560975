// The mixer: 1 s down, 4 s of stirring (10 back-and-forth passes of 0.4 s),
// 0.6 s up. Its collider is its gate (the sugar pour enables it).
#include "processing/Mixer.h"

#include "ads/MobAdsNetwork.h"
#include "platform/animation.h"
#include "platform/engine.h"
#include "processing/station_ops.h"
#include "shell/Indicator.h"

namespace fizz {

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
  Handle<Mixer> self = this;
  engine().tweens().moveAxis(object(), Axis::Y, kDownY, 1.0f).onComplete([self] {
    Mixer* m = self.get();
    if (!m) return;
    blades(m->object(), true);
    if (SoundSource* s = m->sound.get()) s->play();
    m->engine()
        .tweens()
        .moveAxis(m->object(), Axis::Y, kStirY, 0.4f)
        .loops(10, LoopType::BackAndForth)
        .onComplete([self] {
          Mixer* n = self.get();
          if (!n) return;
          n->engine().tweens().moveAxis(n->object(), Axis::Y, kRestY, 0.6f).onComplete([self] {
            Mixer* last = self.get();
            if (!last) return;
            station::setCollider(station::childOf("Control", "Fire"), true);
            if (SoundSource* a = last->appreciate.get()) a->play();
            Indicator::pointTheHint({-2.91f, -2.45f}, 0, {-2.91f, -2.4f});
            blades(last->object(), false);
            station::setCollider(&last->object(), false);
            if (SoundSource* s = last->sound.get()) s->stop();
          });
        });
  });
}

void Mixer::release() { Indicator::hideTheHint(); }

}  // namespace fizz
