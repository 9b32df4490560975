// The shop layout, step by step in the order the rack is expected to be
// touched. The rack is the one the drive's completion button has shown; a
// shop entered without one (no Labeling completed yet: the drive's button
// still leads here) lays out nothing and says so in the debug log.
#include "delivery/RepositionBottles.h"

#include "ads/MobAdsNetwork.h"
#include "delivery/BottleDrag.h"
#include "delivery/leftovers.h"
#include "engine/animation.h"
#include "engine/collider.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "run/run_state.h"
#include "station/hint.h"

namespace fizz {

FIZZ_REGISTER_SCRIPT(RepositionBottles);

namespace {
const char* const kSets[] = {"BottleSet1", "BottleSet1 (1)", "BottleSet1 (2)"};
const char* const kBottles[] = {"Bottle", "Bottle (1)", "Bottle (2)", "Bottle (3)"};
const char* const kBoxes[] = {"BottleSet1/Back", "BottleSet1 (1)/Back (1)", "BottleSet1 (2)/Back (1)"};

constexpr Vec3 kRack{3.77f, 0.61f, 0};
constexpr Vec3 kSetAt[] = {{-6.55f, -1.13f, 0}, {-18.07f, -1.12f, 0}, {-29.54f, -1.12f, 0}};
// The common bottle layout; in the shop "Bottle (1)" stands at +0.02.
constexpr Vec3 kBottleAt[] = {{-0.57f, -0.988f, 0}, {0.02f, -0.988f, 0}, {0.61f, -0.988f, 0}, {1.22f, -0.988f, 0}};
constexpr Vec2 kBottleScale{0.4060221f, 0.4206269f};
constexpr Vec3 kBoxAt[] = {{0.361f, -1.14f, 0}, {0.354f, -1.14f, 0}, {0.354f, -1.14f, 0}};

template <class Fn>
void forEachBottle(SceneObject& rack, Fn fn) {
  for (const char* set : kSets) {
    SceneObject* s = rack.findChild(set);
    if (!s) continue;
    for (const char* name : kBottles)
      if (SceneObject* b = s->findChild(name)) fn(*b);
  }
}
}  // namespace

void RepositionBottles::start() {
  deliveryLeftovers().resetAll();

  if (MobAdsNetwork* ads = MobAdsNetwork::instance.get()) ads->showBanner();
  SceneObject* rack = engine().find("Bottles");
  if (!rack) Log::debug("RepositionBottles: no visible \"Bottles\" to lay out in the shop");
  if (rack)
    if (SceneObject* first = rack->findChild(kSets[0]))
      if (auto* anim = first->get<AnimationPlayer>()) anim->setEnabled(false);
  station::pointHint(kShelves);
  if (!rack) return;

  for (const char* set : kSets)
    if (SceneObject* s = rack->findChild(set)) s->setActive(true);
  run::unshelveRack(*rack);  // bottles shelved in an earlier visit wait on the rack's layers
  run::state.capLock = true;
  forEachBottle(*rack, [](SceneObject& b) { b.add<BottleDrag>(); });

  rack->transform().setPosition(kRack);
  for (int k = 0; k < 3; ++k)
    if (SceneObject* s = rack->findChild(kSets[k])) s->transform().setLocalPosition(kSetAt[k]);
  for (const char* set : kSets)
    if (SceneObject* s = rack->findChild(set))
      for (int k = 0; k < 4; ++k)
        if (SceneObject* b = s->findChild(kBottles[k])) b->transform().setLocalPosition(kBottleAt[k]);
  // x and y only: a z scale of 0 would make the bottle's frame singular for
  // the hit test, and z plays no part in the 2D game.
  forEachBottle(*rack, [](SceneObject& b) {
    Transform& t = b.transform();
    t.setLocalScale({kBottleScale.x, kBottleScale.y, t.localScale().z});
  });
  for (int k = 0; k < 3; ++k)
    if (SceneObject* box = rack->findChild(kBoxes[k])) box->transform().setLocalPosition(kBoxAt[k]);
  forEachBottle(*rack, [](SceneObject& b) {
    if (Collider* c = b.get<Collider>()) c->setEnabled(true);
  });
}

}  // namespace fizz
