// The packing cycles and the truck's arrival. Each step starts when the
// previous step's tween completes; where a step moves two things at once,
// the next waits on the second. The handle's collider is off for the whole
// 0.5 + 6 x 2 + 0.5 s of a cycle.
#include "packing/HandleOn.h"

#include "packing/MachineMiniGame.h"
#include "packing/hints.h"
#include "packing/packing_ops.h"
#include "engine/animation.h"
#include "engine/engine.h"
#include "engine/sequence.h"
#include "shell/SoundManager.h"
#include "station/ops.h"

namespace fizz {

FIZZ_REGISTER_SCRIPT(HandleOn);

void HandleOn::describe(ClassBuilder<HandleOn>& c) {
  c.field("machine", &HandleOn::machine);
  c.field("back1", &HandleOn::back1);
  c.field("back2", &HandleOn::back2);
  c.field("sound", &HandleOn::sound);
  c.field("machineSound", &HandleOn::machineSound);
  c.field("i", &HandleOn::i);
  c.method("loader", &HandleOn::loader);
}

void HandleOn::press() {
  station::hideHint();
  if (!MachineMiniGame::screwTightened || i < 0 || i >= 3) return;
  cycle(i);
}

void HandleOn::cycle(int k) {
  SceneObject* arm = machine.get();
  SceneObject* set = packing::rackSet(packing::kBottleSets[k]);
  SceneObject* rack = engine().find("Bottles");
  if (!arm || !set || !rack) return;  // the station needs its arm and the rack's sets
  Handle<SceneObject> a = arm, s = set, r = rack;
  // The rack outlives the scene and an object may go: a step whose object
  // is gone skips its motion (an empty wait goes straight on).
  auto alive = [](const Handle<SceneObject>& h) { return h.get() != nullptr; };
  Sequence(*this)
      .then([this] {  // pull
        if (SoundSource* m = machineSound.get()) m->play();
        station::setCollider(&object(), false);
        return engine().tweens().localMove(object(), kPulled, 0.5f);
      })
      .then([this, a, alive] {
        return alive(a) ? engine().tweens().moveAxis(*a.get(), Axis::Y, kArmDown, 2.0f) : Tween();
      })                           // arm down
      .then([this, a, s, alive] {  // lift
        if (!alive(a) || !alive(s)) return Tween();
        engine().tweens().moveAxis(*a.get(), Axis::Y, kArmUp, 2.0f);
        return engine().tweens().localMoveAxis(*s.get(), Axis::Y, kSetLifted, 2.0f);
      })
      .then([this, a, s, k, alive] {  // carry
        if (!alive(a) || !alive(s)) return Tween();
        engine().tweens().localMoveAxis(*s.get(), Axis::X, kPackedX[k], 2.0f);
        return engine().tweens().moveAxis(*a.get(), Axis::X, kArmPacking, 2.0f);
      })
      .then([this, a, s, alive] {  // set down
        if (!alive(a)) return Tween();
        engine().tweens().moveAxis(*a.get(), Axis::Y, kArmDown, 2.0f);
        return alive(s) ? engine().tweens().localMoveAxis(*s.get(), Axis::Y, kSetDown, 2.0f) : Tween();
      })
      .then([this, a, s, k] {  // box: the waiting box gives way to the set's own
        SceneObject* waiting = k == 0 ? engine().find("Back") : (k == 1 ? back1 : back2).get();
        if (waiting) engine().destroy(*waiting);
        if (SceneObject* own = s ? s.get()->findChild(packing::kSetBoxes[k]) : nullptr) own->setActive(true);
        return a ? engine().tweens().moveAxis(*a.get(), Axis::Y, kArmUp, 2.0f) : Tween();
      })
      .then([this, a, r, k, alive] {  // return, while the rack brings the next set
        if (alive(r)) engine().tweens().moveAxis(*r.get(), Axis::X, kRackAfter[k], 2.0f);
        return alive(a) ? engine().tweens().moveAxis(*a.get(), Axis::X, kArmHome, 2.0f) : Tween();
      })
      .then([this] {  // release
        if (SoundSource* m = machineSound.get()) m->stop();
        SoundManager::playRandomCheerUp();
        return engine().tweens().localMove(object(), kRest, 0.5f);
      })
      .then([this, k] {
        if (k < 2) {
          station::pointHint(packing::kOnHandle);
          if (SceneObject* next = (k == 0 ? back1 : back2).get()) next->setActive(true);
        } else {
          station::hideHint();
        }
        i += 1;
        station::setCollider(&object(), true);
        if (k == 2) invoke("loader", 1.0f);
      })
      .start();
}

void HandleOn::loader() {
  if (SceneObject* rack = engine().find("Bottles")) rack->transform().setPosition({kLoadingRackX, 0, 0});
  SceneObject* camera = engine().find("Main Camera");
  SceneObject* car = engine().find("MiniGame2/Car");
  if (!camera || !car) return;
  Handle<SceneObject> cam = camera, truck = car;
  Sequence(*this)
      .then([this, cam] {
        return cam ? engine().tweens().moveAxis(*cam.get(), Axis::X, kLoadingCameraX, 2.0f) : Tween();
      })
      .then([this, truck] {  // the truck drives in
        if (SoundSource* s = sound.get()) s->play();
        return truck ? engine().tweens().localMoveAxis(*truck.get(), Axis::X, kTruckX, 3.0f) : Tween();
      })
      .then([this, truck] {
        if (SoundSource* s = sound.get()) s->stop();
        if (SceneObject* t = truck.get())
          for (const char* wheel : {"Tire", "Tire (1)"})
            if (SceneObject* w = t->findChild(wheel)) station::stopIdle(*w);
        for (const char* name : packing::kBottleSets) station::setCollider(packing::rackSet(name), true);
      })
      .start();
}

}  // namespace fizz
