// The lower shelf and the shop's steps. Each step of the frame handler
// starts once per visit, when the count reaches it.
#include "delivery/Shelf1.h"

#include "delivery/shelf_place.h"
#include "engine/collider.h"
#include "engine/engine.h"
#include "station/hint.h"
#include "station/ops.h"

namespace fizz {

FIZZ_REGISTER_SCRIPT(Shelf1);

int Shelf1::count = 0;

namespace {
constexpr float kBoxOut = 10;          // local x of a packing box slid out of view
constexpr float kFrontPlace = -6.36f;  // local x of the set being emptied
constexpr float kWaiting = -18.07f;    // local x of the set after it
constexpr float kSlide = 1.0f;

SceneObject* rackChild(const char* path) {
  SceneObject* rack = Engine::current().find("Bottles");
  return rack ? rack->findChild(path) : nullptr;
}

void slideX(const char* path, float x, std::function<void()> done = {}) {
  SceneObject* o = rackChild(path);
  if (!o) return;
  Tween t = Engine::current().tweens().localMoveAxis(*o, Axis::X, x, kSlide);
  if (done) t.onComplete(std::move(done));
}

}  // namespace

void Shelf1::describe(ClassBuilder<Shelf1>& c) {
  c.field("next", &Shelf1::next);
  c.field("home", &Shelf1::home);
  c.field("particle", &Shelf1::particle);
  c.field("knock", &Shelf1::knock);
  c.field("i", &Shelf1::i);
  c.state("count", &Shelf1::count);
}

void Shelf1::start() { count = 0; }

// The hint taps the shelf a bottle goes to: a tap on it gets a knock.
void Shelf1::press() {
  if (SoundSource* s = knock.get()) s->playOnce(s->clip);
}

void Shelf1::touch(Collider& other) {
  Handle<Shelf1> self = this;
  shop::placeBottle(*this, other.object(), {kSlotY, "Shelf2", false}, i, [self] {
    if (Shelf1* s = self.get()) s->i += 1;
    count += 1;
  });
}

void Shelf1::frame() {
  if (count == 4 && !secondSetUp_) {
    secondSetUp_ = true;
    slideX("BottleSet1/Back", kBoxOut);
    slideX("BottleSet1 (1)", kFrontPlace);
    slideX("BottleSet1 (2)", kWaiting);
  }
  if (count == 8 && !thirdSetUp_) {
    thirdSetUp_ = true;
    slideX("BottleSet1 (1)/Back (1)", kBoxOut);
    slideX("BottleSet1 (2)", kFrontPlace);
  }
  if (count == 12 && !allShelved_) {
    allShelved_ = true;
    station::hideHint();
    Handle<Shelf1> self = this;
    slideX("BottleSet1 (2)/Back (1)", kBoxOut, [self] {
      if (Shelf1* s = self.get())
        for (auto* h : {&s->particle, &s->next, &s->home})
          if (SceneObject* o = h->get()) o->setActive(true);
      count = 0;
    });
  }
  if (i == shop::kSlots) {
    station::setCollider(&object(), false);
    station::setCollider(engine().find("Shelf2"), true);
  }
}

}  // namespace fizz
