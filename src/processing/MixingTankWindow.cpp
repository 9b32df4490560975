#include "processing/MixingTankWindow.h"

#include <algorithm>

#include "engine/animation.h"
#include "engine/engine.h"
#include "engine/sprite.h"
#include "processing/FlavorDrag.h"
#include "processing/WaterPipeWheelClick.h"

namespace fizz {

FIZZ_REGISTER_SCRIPT(MixingTankWindow);

void MixingTankWindow::describe(ClassBuilder<MixingTankWindow>& c) {
  c.field("drink", &MixingTankWindow::drink);
  c.field("container", &MixingTankWindow::container);
  c.field("stream", &MixingTankWindow::stream);
  c.field("pourSound", &MixingTankWindow::pourSound);
  c.field("sugarStream", &MixingTankWindow::sugarStream);
  c.field("sparkles", &MixingTankWindow::sparkles);
  c.field("paddle", &MixingTankWindow::paddle);
  c.field("swirl", &MixingTankWindow::swirl);
  c.field("waterColor", &MixingTankWindow::waterColor);
}

namespace {
Color mix(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
}
// The bar's pure colours as a drink: a little softer, and the cola's black
// bar a cola brown.
Color drinkColor(Color bar) {
  if (bar.r + bar.g + bar.b < 0.05f) return {0.42f, 0.24f, 0.15f, 1};
  return mix(bar, {1, 1, 1, 1}, 0.2f);
}
void show(Handle<SceneObject>& h, bool on) {
  if (SceneObject* o = h.get(); o && o->activeSelf() != on) o->setActive(on);
}
}  // namespace

void MixingTankWindow::start() {
  show(stream, false);
  show(sparkles, false);
  show(swirl, false);
  if (Sprite* s = drink ? drink->get<Sprite>() : nullptr) s->size.y = 0;
}

void MixingTankWindow::frame() {
  // The flavour: the container's bar empties into the tank.
  const FlavorDrag* pour = container ? container->get<FlavorDrag>() : nullptr;
  const bool pouring = pour && pour->decreaseFill;
  if (pouring) {
    flavour_ = std::max(flavour_, std::clamp((FlavorDrag::kFull - pour->i) / FlavorDrag::kFull, 0.0f, 1.0f));
    if (SceneObject* fill = container->findChild("Fill"))
      if (const Sprite* bar = fill->get<Sprite>()) flavourColor_ = drinkColor(bar->color);
  } else if (pouring_) {
    flavour_ = 1;  // emptied
  }
  if (pouring != pouring_) {
    show(stream, pouring);
    if (SoundSource* s = pourSound.get()) pouring ? s->play() : s->stop();
    pouring_ = pouring;
  }
  if (pouring)
    if (Sprite* s = stream ? stream->get<Sprite>() : nullptr) s->color = flavourColor_;

  // The water runs in while the water tank drains.
  if (WaterPipeWheelClick::flowWater) {
    watering_ = true;
    water_ = std::max(water_, std::clamp(1 - WaterPipeWheelClick::i / WaterPipeWheelClick::kFull, 0.0f, 1.0f));
  } else if (watering_) {
    water_ = 1;
  }

  if (Sprite* s = drink ? drink->get<Sprite>() : nullptr) {
    s->size.y = kFullHeight * (kFlavourShare * flavour_ + (1 - kFlavourShare) * water_);
    // The bar's pure colours, a little softer as a drink.
    const Color base = flavour_ > 0 ? flavourColor_ : waterColor;
    // Water thins the flavour's colour, never quite to water's.
    s->color = mix(base, waterColor, 0.3f * water_);
  }

  show(sparkles, sugarStream && sugarStream->activeInHierarchy());
  const AnimationPlayer* stir = paddle ? paddle->get<AnimationPlayer>() : nullptr;
  show(swirl, stir && stir->enabled());
}

}  // namespace fizz
