// The filling cycle as a sequence of tweens on the head, each completion
// starting the next step; the liquid rise in the frame handler, counted in
// frames. Every step tolerates a missing rack, stream or table lines (a
// scene opened without a kept rack still runs its cycles).
#include "filling/FillingMachine.h"

#include <array>
#include <string>

#include "filling/FindBottles.h"
#include "engine/animation.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/particles.h"
#include "engine/sequence.h"
#include "engine/sprite.h"
#include "shell/NextScene.h"
#include "run/run_state.h"
#include "shell/SoundManager.h"
#include "station/hint.h"
#include "station/ops.h"

namespace fizz {

FIZZ_REGISTER_SCRIPT(FillingMachine);

namespace {

// The 48 liquid sprite names, by flavour prefix and batch number 1..12,
// made once so the rise builds no strings per frame.
struct LiquidNames {
  std::array<std::array<std::string, 13>, 4> names;
  LiquidNames() {
    const char* prefixes[] = {"AppleFlavor", "GrapesFlavor", "OrangeFlavor", "ColaFlavor"};
    for (int p = 0; p < 4; ++p)
      for (int n = 1; n <= 12; ++n) names[p][n] = prefixes[p] + std::to_string(n);
  }
};
const LiquidNames& liquidNames() {
  static const LiquidNames table;
  return table;
}

}  // namespace

void FillingMachine::describe(ClassBuilder<FillingMachine>& c) {
  c.field("f", &FillingMachine::f);
  c.field("a", &FillingMachine::a);
  c.field("i", &FillingMachine::i);
  c.field("particle1", &FillingMachine::particle1);
  c.field("particle2", &FillingMachine::particle2);
  c.field("particle3", &FillingMachine::particle3);
  c.field("particle4", &FillingMachine::particle4);
  c.field("orange", &FillingMachine::orange);
  c.field("sound", &FillingMachine::sound);
  c.method("minigame", &FillingMachine::minigame);
}

void FillingMachine::start() {
  if (SceneObject* rack = run::state.keptRack.get()) rack->setActive(true);
  station::pointHint(kHint);
}

void FillingMachine::press() {
  station::hideHint();
  // Only one flag is set at a time; none: the streams keep their colour.
  const std::pair<bool, Color> colours[] = {
      {run::state.orangeSelected, orange},
      {run::state.appleSelected, Color{1, 0, 0, 1}},
      {run::state.grapesSelected, Color{0, 1, 0, 1}},
      {run::state.vanilaSelected, Color{0, 0, 0, 1}},
  };
  for (const auto& [selected, colour] : colours) {
    if (!selected) continue;
    for (auto* p : {&particle1, &particle2, &particle3, &particle4})
      if (SceneObject* o = p->get())
        if (ParticleEffect* fx = o->get<ParticleEffect>()) fx->startColor = colour;
  }
  station::setCollider(&object(), false);
  Sequence(*this)
      .then([this] { return engine().tweens().moveAxis(object(), Axis::Y, kDownY, 1.0f); })  // head down
      .then([this] {                                                                         // pour
        if (SoundSource* s = sound.get()) s->play();
        a = 0;
        i += 1;
        streams(true);
        // Stays down: a 1 s move to where it already is, after 2 s.
        return engine().tweens().moveAxis(object(), Axis::Y, kDownY, 1.0f).delay(2.0f);
      })
      .then([this] {  // pour end, head up
        if (SoundSource* s = sound.get()) s->stop();
        streams(false);
        return engine().tweens().moveAxis(object(), Axis::Y, kRestY, 1.0f);
      })
      .then([this] {  // move on by one set
        TweenEngine& tw = engine().tweens();
        SoundManager::playRandomCheerUp();
        f += kStep;
        if (SceneObject* rack = FindBottles::bottles.get()) tw.moveAxis(*rack, Axis::X, f, 1.0f);
        if (SceneObject* lines = engine().find("Table Lines")) return tw.moveAxis(*lines, Axis::X, f, 1.0f);
        Log::debug("FillingMachine: no \"Table Lines\" in the scene; the cycle ends on its own clock");
        return tw.moveAxis(object(), Axis::Y, kRestY, 1.0f);
      })
      .then([this] {  // open again, and the hint with it; after the third cycle, capping
        station::setCollider(&object(), true);
        if (i != 3) {
          station::pointHint(kHint);
          return;
        }
        station::hideHint();
        station::setCollider(&object(), false);
        invoke("minigame", 1.0f);
      })
      .start();
}

void FillingMachine::streams(bool on) {
  for (auto* p : {&particle1, &particle2, &particle3, &particle4})
    if (SceneObject* o = p->get()) o->setActive(on);
}

void FillingMachine::frame() {
  const int c = i;
  if (c < 1 || c > 3) return;
  // The order the flags are tested in: apple, grapes, orange, vanilla.
  const bool flags[] = {run::state.appleSelected, run::state.grapesSelected, run::state.orangeSelected,
                        run::state.vanilaSelected};
  const LiquidNames& table = liquidNames();
  for (int p = 0; p < 4; ++p) {
    if (!(a <= kTopUp && flags[p])) continue;
    for (int n = 4 * c - 3; n <= 4 * c; ++n)
      if (SceneObject* liquid = engine().find(table.names[p][n]))
        if (Sprite* s = liquid->get<Sprite>()) s->size = {kWidth, a};
    a += kRise;
  }
}

void FillingMachine::minigame() {
  Engine& e = engine();
  if (SceneObject* cam = e.find("Main Camera")) e.tweens().moveAxis(*cam, Axis::X, kCappingX, 1.0f);
  for (const char* hidden : {"BottleSet1 (1)", "BottleSet1 (2)"})
    if (SceneObject* set = e.find(hidden)) set->setActive(false);
  if (SceneObject* set = e.find("BottleSet1")) {
    set->transform().setLocalPosition({0.22f, -1.05f, 0});
    if (AnimationPlayer* anim = set->get<AnimationPlayer>()) anim->setEnabled(true);
  }
}

}  // namespace fizz
