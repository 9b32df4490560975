// The rack layout of "Packing". The bottle layout is the one the filling
// station writes; the boxes are only touched when the first set carries a
// "Back", and nothing is checked beyond the three sets the rack must hold.
#include "packing/GetBottles.h"

#include "packing/packing_ops.h"
#include "engine/animation.h"
#include "engine/collider.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "shell/NextScene.h"
#include "run/run_state.h"

namespace fizz {

FIZZ_REGISTER_SCRIPT(GetBottles);

namespace {
using packing::kBottleSets;
using packing::kSetBoxes;
const char* const kBottles[4] = {"Bottle", "Bottle (1)", "Bottle (2)", "Bottle (3)"};
constexpr Vec3 kBottleLocal[4] = {{-0.57f, -0.988f, 0}, {-0.02f, -0.988f, 0}, {0.61f, -0.988f, 0}, {1.22f, -0.988f, 0}};
// z scale 1, not 0: a flat z scale would leave the bottle's matrix without an
// inverse, and the pointer's hit test and world placements invert it.
constexpr Vec3 kBottleScale{0.4060221f, 0.4206269f, 1};
}  // namespace

void GetBottles::describe(ClassBuilder<GetBottles>&) {}

void GetBottles::start() {
  if (SceneObject* kept = run::state.keptRack.get()) kept->setActive(true);
  SceneObject* rack = engine().find("Bottles");
  if (!rack) {
    Log::debug("GetBottles: no bottle rack \"Bottles\" to lay out");
    return;
  }
  SceneObject* sets[3];
  for (int s = 0; s < 3; ++s) {
    sets[s] = rack->findChild(kBottleSets[s]);
    if (!sets[s]) {
      Log::debug(std::string("GetBottles: the rack has no \"") + kBottleSets[s] + "\"");
      return;
    }
  }

  // A visit left in mid-cycle or mid-slide can leave the rack or a set still
  // moving (they outlive the scene); this layout has the last word.
  engine().tweens().pauseAll(*rack);
  for (SceneObject* set : sets) engine().tweens().pauseAll(*set);
  run::unshelveRack(*rack);  // bottles a shop visit shelved stand on the rack's layers again

  if (auto* anim = sets[0]->get<AnimationPlayer>()) anim->setEnabled(false);
  for (const char* name : kBottles)
    if (SceneObject* b = sets[0]->findChild(name))
      if (auto* c = b->get<Collider>()) c->setEnabled(false);
  for (SceneObject* set : sets)
    for (int b = 0; b < 4; ++b)
      if (SceneObject* bottle = set->findChild(kBottles[b])) bottle->transform().setLocalPosition(kBottleLocal[b]);
  for (SceneObject* set : sets)
    for (const char* name : kBottles)
      if (SceneObject* bottle = set->findChild(name)) bottle->transform().setLocalScale(kBottleScale);

  rack->transform().setPosition({kRackX, 0, 0});
  for (SceneObject* set : sets) set->setActive(true);
  for (int s = 0; s < 3; ++s) sets[s]->transform().setPosition(kSetWorld[s]);

  if (!sets[0]->findChild("Back")) return;
  SceneObject* boxes[3];
  for (int s = 0; s < 3; ++s) {
    boxes[s] = sets[s]->findChild(kSetBoxes[s]);
    if (boxes[s]) boxes[s]->setActive(false);
  }
  for (int s = 0; s < 3; ++s)
    if (boxes[s]) boxes[s]->transform().setLocalPosition(kBoxLocal[s]);
}

}  // namespace fizz
