// A bottle's glide onto a shelf. The glide's end may come after the shop has
// been left (the kept rack and its tweens survive loads): everything it
// reaches is held by handle and skipped once gone.
#include "delivery/shelf_place.h"

#include <vector>

#include "delivery/BottleDrag.h"
#include "engine/engine.h"
#include "engine/sprite.h"
#include "run/run_state.h"
#include "shell/SoundManager.h"
#include "station/ops.h"

namespace fizz::shop {

void placeBottle(Script& shelf, SceneObject& bottle, const ShelfParams& params, int counter,
                 std::function<void()> countUp) {
  // A full shelf is switched off by its frame handler, but a bottle carried
  // onto it in the frame its sixth bottle lands would close the lock for good.
  if (counter < 0 || counter >= kSlots) return;
  // A bottle dropped across both shelves touches both in one frame: the
  // first shelf takes it (and switches its collider off), the second not.
  Collider* own = bottle.get<Collider>();
  if (own && !own->enabled()) return;
  Engine& e = shelf.engine();

  // Only the bottle's visible sprites move to the shelved layers.
  std::vector<Sprite*> sprites;
  bottle.getInChildren<Sprite>(sprites, false);
  for (Sprite* s : sprites) s->sortingLayer = run::shelvedLayer(s->sortingLayer);

  SceneObject* other = e.find(params.otherShelf);
  station::setCollider(&bottle, false);
  station::setCollider(&shelf.object(), false);
  station::setCollider(other, false);
  BottleDrag::dragEnable = false;

  TweenEngine& tw = e.tweens();
  tw.localMove(bottle, slot(counter, params.slotY), kGlide);
  Handle<SceneObject> self = &shelf.object();
  Handle<SceneObject> otherShelf = other;
  Handle<SceneObject> placed = &bottle;
  const bool reopenOther = params.reopenOtherWhenFull || counter + 1 < kSlots;
  tw.scaleAxis(bottle, Axis::Y, kShelvedScaleY, kGlide)
      .onComplete([self, otherShelf, placed, reopenOther, countUp = std::move(countUp)] {
        station::setCollider(self.get(), true);
        if (reopenOther) station::setCollider(otherShelf.get(), true);
        BottleDrag::dragEnable = true;
        SoundManager::playRandomCheerUp();
        if (SceneObject* b = placed.get())
          if (BottleDrag* drag = b->get<BottleDrag>()) {
            drag->BackToNormal();
            b->remove(drag);
          }
        countUp();
      });
}

}  // namespace fizz::shop
