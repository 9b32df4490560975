// The packing cycles and the truck's arrival. Each step starts when the
// previous step's tween completes; where a step moves two things at once,
// the next waits on the second. The handle's collider is off for the whole
// 0.5 + 6 x 2 + 0.5 s of a cycle.
#include "packing/HandleOn.h"

#include "packing/GetBottles.h"
#include "packing/MachineMiniGame.h"
#include "packing/packing_ops.h"
#include "platform/animation.h"
#include "platform/engine.h"
#include "shell/Indicator.h"
#include "shell/SoundManager.h"

namespace fizz {

void HandleOn::describe(ClassBuilder<HandleOn>& c) {
  c.field("machine", &HandleOn::machine);
  c.field("back1", &HandleOn::back1);
  c.field("back2", &HandleOn::back2);
  c.field("sound", &HandleOn::sound);
  c.field("machineSound", &HandleOn::machineSound);
  c.field("i", &HandleOn::i);
  c.method("loader", &HandleOn::loader);
}

SceneObject* HandleOn::set() const { return i >= 0 && i < 3 ? packing::rackSet(kBottleSets[i]) : nullptr; }

void HandleOn::press() {
  Indicator::hideTheHint();
  if (!MachineMiniGame::screwTightened || i >= 3) return;
  if (SoundSource* s = machineSound.get()) s->play();
  packing::setCollider(&object(), false);
  packing::then(engine().tweens().localMove(object(), kPulled, 0.5f), Handle<HandleOn>(this), &HandleOn::armDown);
}

void HandleOn::armDown() {
  if (SceneObject* arm = machine.get())
    packing::then(engine().tweens().moveAxis(*arm, Axis::Y, kArmDown, 2.0f), Handle<HandleOn>(this), &HandleOn::lift);
}

void HandleOn::lift() {
  SceneObject* arm = machine.get();
  SceneObject* s = set();
  if (!arm || !s) return;
  engine().tweens().moveAxis(*arm, Axis::Y, kArmUp, 2.0f);
  packing::then(engine().tweens().localMoveAxis(*s, Axis::Y, kSetLifted, 2.0f), Handle<HandleOn>(this),
                &HandleOn::carry);
}

void HandleOn::carry() {
  SceneObject* arm = machine.get();
  SceneObject* s = set();
  if (!arm || !s) return;
  engine().tweens().localMoveAxis(*s, Axis::X, kPackedX[i], 2.0f);
  packing::then(engine().tweens().moveAxis(*arm, Axis::X, kArmPacking, 2.0f), Handle<HandleOn>(this),
                &HandleOn::setDown);
}

void HandleOn::setDown() {
  SceneObject* arm = machine.get();
  SceneObject* s = set();
  if (!arm || !s) return;
  engine().tweens().moveAxis(*arm, Axis::Y, kArmDown, 2.0f);
  packing::then(engine().tweens().localMoveAxis(*s, Axis::Y, kSetDown, 2.0f), Handle<HandleOn>(this),
                &HandleOn::box);
}

// The empty box waiting at the packing place gives way to the set's own.
void HandleOn::box() {
  SceneObject* arm = machine.get();
  SceneObject* s = set();
  if (!arm || !s) return;
  SceneObject* waiting = i == 0 ? engine().find("Back") : (i == 1 ? back1 : back2).get();
  if (waiting) engine().destroy(*waiting);
  if (SceneObject* own = s->findChild(kSetBoxes[i])) own->setActive(true);
  packing::then(engine().tweens().moveAxis(*arm, Axis::Y, kArmUp, 2.0f), Handle<HandleOn>(this), &HandleOn::ret);
}

void HandleOn::ret() {
  SceneObject* arm = machine.get();
  SceneObject* rack = engine().find("Bottles");
  if (!arm || !rack) return;
  engine().tweens().moveAxis(*rack, Axis::X, kRackAfter[i], 2.0f);
  packing::then(engine().tweens().moveAxis(*arm, Axis::X, kArmHome, 2.0f), Handle<HandleOn>(this),
                &HandleOn::releaseHandle);
}

void HandleOn::releaseHandle() {
  if (SoundSource* s = machineSound.get()) s->stop();
  SoundManager::playRandomCheerUp();
  packing::then(engine().tweens().localMove(object(), kRest, 0.5f), Handle<HandleOn>(this), &HandleOn::cycleDone);
}

void HandleOn::cycleDone() {
  if (i < 2) {
    Indicator::pointTheHint({-2.17f, -1.59f}, 0, {-2.17f, -1.49f});
    if (SceneObject* next = (i == 0 ? back1 : back2).get()) next->setActive(true);
    i += 1;
    packing::setCollider(&object(), true);
    return;
  }
  Indicator::hideTheHint();
  i += 1;
  packing::setCollider(&object(), true);
  invoke("loader", 1.0f);
}

void HandleOn::loader() {
  if (SceneObject* rack = engine().find("Bottles")) rack->transform().setPosition({kLoadingRackX, 0, 0});
  SceneObject* camera = engine().find("Main Camera");
  if (!camera) return;
  packing::then(engine().tweens().moveAxis(*camera, Axis::X, kLoadingCameraX, 2.0f), Handle<HandleOn>(this),
                &HandleOn::truckIn);
}

void HandleOn::truckIn() {
  SceneObject* car = engine().find("MiniGame2/Car");
  if (!car) return;
  if (SoundSource* s = sound.get()) s->play();
  packing::then(engine().tweens().localMoveAxis(*car, Axis::X, kTruckX, 3.0f), Handle<HandleOn>(this),
                &HandleOn::truckArrived);
}

void HandleOn::truckArrived() {
  if (SoundSource* s = sound.get()) s->stop();
  if (SceneObject* car = engine().find("MiniGame2/Car"))
    for (const char* wheel : {"Tire", "Tire (1)"})
      if (SceneObject* w = car->findChild(wheel))
        if (auto* a = w->get<AnimationPlayer>()) a->setEnabled(false);
  for (const char* name : kBottleSets) packing::setCollider(packing::rackSet(name), true);
}

}  // namespace fizz
