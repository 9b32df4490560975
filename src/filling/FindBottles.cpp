// The rack layout of "bottleFilling", in the order the game relies on. The
// hierarchy is the rack's (sets, bottles, liquid slots 12..15, cap 16, box
// last); a rack short of a set, a bottle or a slot is reported and the rest
// is still laid out.
#include "filling/FindBottles.h"

#include "ads/MobAdsNetwork.h"
#include "filling/Cap1.h"
#include "engine/animation.h"
#include "engine/collider.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/sprite.h"
#include "filling/leftovers.h"
#include "run/run_state.h"

namespace fizz {

FIZZ_REGISTER_SCRIPT(FindBottles);

Handle<SceneObject> FindBottles::bottles;

namespace {

SceneObject* bottleOf(SceneObject* set, int k) { return set ? set->findChild(FindBottles::kBottleNames[k]) : nullptr; }

void missing(const std::string& what) {
  Log::warnOnce("FindBottles." + what, "FindBottles: the rack \"Bottles\" has no " + what);
}

}  // namespace

void FindBottles::describe(ClassBuilder<FindBottles>& c) { c.state("bottles", &FindBottles::bottles); }

void FindBottles::start() {
  fillingLeftovers().resetAll();
  SceneObject* rack = engine().find("Bottles");
  bottles = rack;
  run::state.capLock = false;
  if (!rack) {
    Log::debug("FindBottles: no visible rack \"Bottles\"; nothing to lay out");
    return;
  }
  run::unshelveRack(*rack);  // bottles a shop visit shelved stand on the rack's layers again
  run::keepFinishedRack(*rack, run::state.fillFinished);  // put back if this replay is left half-way

  rack->transform().setPosition({0, 0, 0});
  SceneObject* sets[3];
  for (int s = 0; s < 3; ++s) {
    sets[s] = rack->findChild(kSetNames[s]);
    if (!sets[s]) missing(std::string("set \"") + kSetNames[s] + "\"");
  }
  // The sets in the order "BottleSet1 (1)", "BottleSet1 (2)", "BottleSet1".
  const Vec2 setAt[3] = {kSet1, kSet2, kSet3};
  for (int s : {1, 2, 0})
    if (sets[s]) sets[s]->transform().setLocalPosition({setAt[s].x, setAt[s].y, 0});

  for (int s = 0; s < 3; ++s)
    for (int k = 0; k < 4; ++k)
      if (SceneObject* b = bottleOf(sets[s], k)) b->transform().setLocalPosition({kBottleAt[k].x, kBottleAt[k].y, 0});
  for (int s = 0; s < 3; ++s)
    for (int k = 0; k < 4; ++k)
      if (SceneObject* b = bottleOf(sets[s], k)) {
        // z keeps its authored value: a zero z scale would make the bottle's
        // matrix singular and its collider unpressable in the shop.
        const float z = b->transform().localScale().z;
        b->transform().setLocalScale({kBottleScale.x, kBottleScale.y, z});
      }

  for (int k = 0; k < 4; ++k)
    if (SceneObject* b = bottleOf(sets[0], k))
      if (BoxCollider* box = b->get<BoxCollider>()) box->setEnabled(true);
  if (sets[0])
    if (AnimationPlayer* anim = sets[0]->get<AnimationPlayer>()) anim->setEnabled(false);
  for (SceneObject* set : sets)
    if (set) set->setActive(true);

  // Every child of the rack is a set; every child of a set but its last a bottle.
  const std::size_t setCount = rack->childCount();
  for (std::size_t s = 0; s < setCount; ++s) {
    SceneObject* set = rack->child(s);
    const std::size_t count = set->childCount();
    if (count == 0) continue;
    for (std::size_t k = 0; k + 1 < count; ++k) {
      SceneObject* bottle = set->child(k);
      if (bottle->childCount() <= static_cast<std::size_t>(kCap)) {
        missing("cap slot 16 in \"" + bottle->path() + "\"");
        continue;
      }
      for (int slot = kFirstLiquid; slot < kFirstLiquid + 4; ++slot)
        if (Sprite* liquid = bottle->child(slot)->get<Sprite>()) liquid->size = {liquid->size.x, 0};
      bottle->child(kCap)->setActive(false);
    }
    set->child(count - 1)->setActive(false);
  }

  if (MobAdsNetwork* ads = MobAdsNetwork::instance.get()) ads->HideBanner();
}

}  // namespace fizz
