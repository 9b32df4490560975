// The pour handle. Angles are degrees; the pointer angle is measured in
// screen space around the handle's own screen point. A step counts when the
// handle turned clockwise by at least kMinStep since the last step, however
// far: turning quickly does not pour sooner. The count survives releases.
#include "processing/Rotate.h"

#include <cmath>

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/sequence.h"
#include "processing/AppleSelected.h"
#include "processing/Counter.h"
#include "processing/CreateFlavor.h"
#include "processing/GrapesSelect.h"
#include "processing/OrangeSelect.h"
#include "shell/Indicator.h"

namespace fizz {

FIZZ_REGISTER_SCRIPT(Rotate);

namespace {
constexpr float kRadToDegrees = 57.29578f;

// (to - from) wrapped into (-180, 180].
float signedDelta(float from, float to) {
  float d = std::fmod(to - from, 360.0f);
  if (d <= -180.0f) d += 360.0f;
  if (d > 180.0f) d -= 360.0f;
  return d;
}
}  // namespace

void Rotate::describe(ClassBuilder<Rotate>& c) {
  c.field("baseAngle", &Rotate::baseAngle);
  c.field("v", &Rotate::v);
  c.field("counter", &Rotate::counter);
  c.field("stoprotate", &Rotate::stoprotate);
  c.field("a", &Rotate::a);
  c.field("applejuice", &Rotate::applejuice);
  c.field("orangejuice", &Rotate::orangejuice);
  c.field("grapesjuice", &Rotate::grapesjuice);
  c.field("drink1", &Rotate::drink1);
  c.field("drink2", &Rotate::drink2);
  c.field("drink3", &Rotate::drink3);
  c.field("sound", &Rotate::sound);
  c.field("filling", &Rotate::filling);
}

float Rotate::pointerAngle() const {
  Engine& e = engine();
  const Vec2 p = e.input().pointerPosition();
  Vec3 at = object().transform().position();
  if (Camera* cam = e.mainCamera()) at = cam->worldToScreen(at);
  return std::atan2(p.y - at.y, p.x - at.x) * kRadToDegrees;
}

void Rotate::start() { v = object().transform().eulerAngles(); }

void Rotate::press() {
  const Vec3 r = object().transform().right();
  baseAngle = pointerAngle() + std::atan2(r.y, r.x) * -kRadToDegrees;
}

void Rotate::drag() {
  if (stoprotate) return;
  Indicator::hideTheHint();
  // Restarted on every drag step: the ratchet clip becomes a steady whirr
  // for as long as the handle turns.
  if (SoundSource* s = sound.get()) s->play();

  Transform& t = object().transform();
  t.setEulerAngles({0, 0, pointerAngle() - baseAngle});
  const float z = t.eulerAngles().z;
  if (signedDelta(z, v.z) >= kMinStep) counter += 1;

  if (counter >= kPourSteps) {
    stoprotate = true;
    if (SoundSource* s = sound.get()) s->stop();
    if (AppleSelected::appleSelected)
      pour(applejuice.get(), drink1.get());
    else if (GrapesSelect::grapesSelected)
      pour(grapesjuice.get(), drink2.get());
    else if (OrangeSelect::orangeSelected)
      pour(orangejuice.get(), drink3.get());
  }
  v = t.eulerAngles();
}

void Rotate::release() {
  if (stoprotate) return;
  Indicator::pointTheHint({8.15f, -1.73f}, -44.82f, {8.15f, -1.63f});
}

void Rotate::pour(SceneObject* juice, SceneObject* drink) {
  if (a == 0) {
    if (SoundSource* f = filling.get()) f->play();
    a = 1;
  }
  pouring_ = juice;
  if (juice) juice->setActive(true);
  if (!drink) return;
  Handle<SceneObject> glass = drink;
  Sequence(*this)
      .then([this, glass] {  // the drink fills
        TweenEngine& tw = engine().tweens();
        tw.localMoveAxis(*glass, Axis::Y, -1.02f, 3.0f);
        return tw.scale(*glass, {0.83942f, 0.70036f, 1}, 3.0f);
      })
      .then([this] {  // the stream stops; after 2 s the camera pans back
        if (SoundSource* f = filling.get()) f->stop();
        if (SceneObject* stream = pouring_.get()) stream->setActive(false);
        SceneObject* cam = engine().find("Main Camera");
        return cam ? engine().tweens().moveAxis(*cam, Axis::X, 0, 1.0f).delay(2.0f) : Tween();
      })
      .then([this] {
        if (!engine().find("Main Camera")) return;
        Counter::fillColor = true;
        Indicator::pointTheHint({4.31f, -0.32f}, 0, {4.31f, -0.25f});
        if (SceneObject* copy = CreateFlavor::dup.get()) engine().destroy(*copy);
      })
      .start();
}

}  // namespace fizz
