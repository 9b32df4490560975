// One run of the label machine is a sequence of tweens, each started when
// the previous one ends: 1 s down to 2.19, a 1.26 s shuttle to (0, 2),
// 0.2 s press to 0.12, a 2 s shake, the designs, 2 s still and 1 s up, then
// the slide. The design flags are read when the designs appear, so a design
// chosen between two runs shows from the next run on.
#include "labeling/TurnOnMachine.h"

#include <array>

#include "labeling/CounterLabellingMiniGame.h"
#include "labeling/LabelMachineMiniGame.h"
#include "engine/engine.h"
#include "engine/sequence.h"
#include "shell/Sound.h"
#include "shell/SoundManager.h"
#include "station/hint.h"
#include "station/ops.h"

namespace fizz {

// Runs the label machine as a chain of private steps, each started from the completion callback of
// the previous tween. A press is accepted only after the design board has been opened, and it
// closes the design button until the run ends. `i` picks which bottle set gets decorations and `j`
// accumulates how far the rack has slid; both advance in finish(), after label() has used the old
// run count. The third run sets `deactivatemachine`, which keeps finish() from opening the button
// again.
FIZZ_REGISTER_SCRIPT(TurnOnMachine);

namespace {
using Ref = Handle<SceneObject> TurnOnMachine::*;
#define FIZZ_DECO_MEMBER(name) &TurnOnMachine::name,
// The size is 3 runs x 3 kinds x 4 designs x 4 bottles = 144. This table and `kDecorationNames`
// expand the same list, so an index means the same decoration in both.
constexpr std::array<Ref, 144> kDecorations{FIZZ_DECORATIONS(FIZZ_DECO_MEMBER)};
#undef FIZZ_DECO_MEMBER
#define FIZZ_DECO_NAME(name) #name,
constexpr std::array<const char*, 144> kDecorationNames{FIZZ_DECORATIONS(FIZZ_DECO_NAME)};
#undef FIZZ_DECO_NAME

// Flattens the four choices in list order, with bottle changing fastest. Label (kind 1), design 2,
// run 2, bottle 1 gives ((1*3+1)*4+1)*4+0 = 68, which is `label221`. Arguments are not
// range-checked.
constexpr std::size_t indexOf(int kind, int design, int run, int bottle) {
  return static_cast<std::size_t>((((run - 1) * 3 + kind) * 4 + (design - 1)) * 4 + (bottle - 1));
}

// The design button's object: its collider is off during a run, so the board can't be opened then.
SceneObject* machineButton() { return Engine::current().find("Lebal Machine"); }
}  // namespace

// Applies the member pointer to this instance and returns the field itself, so a caller can also
// assign to it.
Handle<SceneObject>& TurnOnMachine::decoration(int kind, int design, int run, int bottle) {
  return this->*kDecorations[indexOf(kind, design, run, bottle)];
}

std::string TurnOnMachine::decorationName(int kind, int design, int run, int bottle) {
  return kDecorationNames[indexOf(kind, design, run, bottle)];
}

void TurnOnMachine::describe(ClassBuilder<TurnOnMachine>& c) {
  c.field("onSwitch", &TurnOnMachine::onSwitch);
  c.field("offSwitch", &TurnOnMachine::offSwitch);
  c.field("lebalMachine", &TurnOnMachine::lebalMachine);
  c.field("bottles", &TurnOnMachine::bottles);
  c.field("lines", &TurnOnMachine::lines);
  c.field("complete", &TurnOnMachine::complete);
  c.field("particle", &TurnOnMachine::particle);
  // Each decoration is registered under its own member name, so renaming a member also changes its
  // field name.
  for (std::size_t k = 0; k < kDecorations.size(); ++k) c.field(kDecorationNames[k], kDecorations[k]);
  c.field("off", &TurnOnMachine::off);
  c.field("nextScene", &TurnOnMachine::nextScene);
  c.field("deactivatemachine", &TurnOnMachine::deactivatemachine);
  c.field("i", &TurnOnMachine::i);
  c.field("j", &TurnOnMachine::j);
}

void TurnOnMachine::press() {
  if (!LabelMachineMiniGame::stickerFirst) return;
  station::hideHint();
  if (SoundSource* s = Sound::sound.get()) s->play();
  if (SceneObject* o = offSwitch.get()) o->setActive(false);
  if (SceneObject* o = onSwitch.get()) o->setActive(true);
  station::setCollider(machineButton(), false);
  SceneObject* head = lebalMachine.get();
  if (!head) return;
  const float z = head->transform().position().z;
  auto tw = [this] { return &engine().tweens(); };
  // Each step after the first starts from a tween of the head, so the head is
  // still there; a head destroyed on the way ends the run.
  Sequence(*this)
      .then([tw, head] { return tw()->moveAxis(*head, Axis::Y, 2.19f, 1.0f); })
      // Shuttles between where the head stands and (0, 2), ending at (0, 2).
      .then([tw, head, z] {
        return tw()->move(*head, {0, 2, z}, 0.18f).loops(7, LoopType::BackAndForth);
      })
      .then([tw, head] { return tw()->moveAxis(*head, Axis::Y, 0.12f, 0.2f); })
      .then([tw, head] {
        return tw()->shakePosition(*head, 2.0f, {0.15f, 0.15f, 0.15f}, 10, 50, true);
      })
      .then([this] { label(); })
      .then([tw, head] { return tw()->moveAxis(*head, Axis::Y, 2.8f, 1.0f).delay(2.0f); })
      .then([this] { finish(); })
      .start();
}

void TurnOnMachine::label() {
  const int run = i + 1;
  if (run >= 1 && run <= 3)
    for (int kind = 0; kind < 3; ++kind)
      for (int d = 1; d <= 4; ++d) {
        if (!CounterLabellingMiniGame::flag(kind, d)) continue;
        for (int b = 1; b <= 4; ++b)
          if (SceneObject* o = decoration(kind, d, run, b).get()) o->setActive(true);
      }
  if (i == 2) {
    if (SoundSource* s = complete.get()) s->play();
    if (SceneObject* o = nextScene.get()) o->setActive(true);
    if (SceneObject* o = particle.get()) o->setActive(true);
    deactivatemachine = true;
    station::setCollider(machineButton(), false);
    station::setCollider(off.get(), false);
    station::hideHint();
  }
}

void TurnOnMachine::finish() {
  SoundManager::playRandomCheerUp();
  if (SoundSource* s = Sound::sound.get()) s->stop();
  j += kSlide;
  if (SceneObject* r = bottles.get()) engine().tweens().moveAxis(*r, Axis::X, j, 1.0f);
  if (SceneObject* l = lines.get()) engine().tweens().moveAxis(*l, Axis::X, j, 1.0f);
  if (SceneObject* o = offSwitch.get()) o->setActive(true);
  if (SceneObject* o = onSwitch.get()) o->setActive(false);
  i += 1;
  if (deactivatemachine) return;
  station::pointHint(kAtSwitch);
  station::setCollider(machineButton(), true);
}

}  // namespace fizz
