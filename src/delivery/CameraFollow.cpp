// The drive's camera and its arrival. It runs late in the frame, after the
// truck's animation has been applied, so it reads where the truck is now.
// Arrival compares the truck's x with the clip's last key exactly: the clip
// stands on that value once it has run out.
#include "delivery/CameraFollow.h"

#include <algorithm>

#include "ads/MobAdsNetwork.h"
#include "engine/animation.h"
#include "engine/engine.h"

namespace fizz {

FIZZ_REGISTER_SCRIPT(CameraFollow);

namespace {
void setPlayer(SceneObject* car, const char* child, bool on) {
  if (!car) return;
  if (SceneObject* o = car->findChild(child))
    if (auto* anim = o->get<AnimationPlayer>()) anim->setEnabled(on);
}
}  // namespace

void CameraFollow::describe(ClassBuilder<CameraFollow>& c) {
  c.field("nextScene", &CameraFollow::nextScene);
  c.field("sound", &CameraFollow::sound);
}

void CameraFollow::start() {
  if (MobAdsNetwork* ads = MobAdsNetwork::instance.get()) ads->showBanner();
}

void CameraFollow::lateFrame() {
  SceneObject* car = engine().find("Car");
  if (!car) return;
  const float carX = car->transform().position().x;

  if (carX > kFollowFrom) {
    Transform& cam = object().transform();
    const Vec3 old = cam.position();
    const Vec3 target{carX, old.y, kCameraZ};
    const float f = std::min(engine().time().deltaTime, 1.0f);
    cam.setPosition(old + (target - old) * f);
  }

  if (carX == kArrival) {
    setPlayer(car, "Tire", false);
    setPlayer(car, "Tire (1)", false);
    setPlayer(car, "Back Door", true);
    setPlayer(car, "Front Door", true);
    if (SoundSource* s = sound.get(); s && s->isPlaying()) s->stop();
    if (SceneObject* next = nextScene.get()) next->setActive(true);
  }
}

}  // namespace fizz
