// The design board's piece behaviour, shared by all twelve piece classes.
// The pointer is taken at depth 10 in front of the camera with no grab
// offset: the piece's centre sits under the finger.
#include "labeling/LabelPiece.h"

#include <vector>

#include "engine/collider.h"
#include "engine/engine.h"
#include "engine/sequence.h"
#include "engine/sprite.h"
#include "station/ops.h"

namespace fizz {

// Takes a design piece from press to placement with one shared set of handlers. A press raises the
// sprites, a drag follows the pointer, and a release without contact sends the piece home. Contact
// sets `stop`, which ends dragging, and starts a glide whose completion calls placed(). That step
// advances the shared counter, sets the design flag and opens the next row, so the rows are worked
// through in order.
FIZZ_REGISTER_SCRIPT(Sticker1);
FIZZ_REGISTER_SCRIPT(Sticker2);
FIZZ_REGISTER_SCRIPT(Sticker3);
FIZZ_REGISTER_SCRIPT(Sticker4);
FIZZ_REGISTER_SCRIPT(label1);
FIZZ_REGISTER_SCRIPT(label2);
FIZZ_REGISTER_SCRIPT(label3);
FIZZ_REGISTER_SCRIPT(label4);
FIZZ_REGISTER_SCRIPT(fruit1);
FIZZ_REGISTER_SCRIPT(fruit2);
FIZZ_REGISTER_SCRIPT(fruit3);
FIZZ_REGISTER_SCRIPT(fruit4);

const LabelPiece::Row LabelPiece::kStickerRow{12, {0.001f, -0.05f, 0}, kAtStickers, kAtLabels, 1};
const LabelPiece::Row LabelPiece::kLabelRow{12, {0.02f, -1.38f, 0}, kAtLabels, kAtFruits, 2};
const LabelPiece::Row LabelPiece::kFruitRow{13, {-0.01f, -0.127f, 0}, kAtFruits, kAtSwitch, -1};

namespace {
void setOwnOrder(SceneObject& o, int order) {
  if (Sprite* s = o.get<Sprite>()) s->sortingOrder = order;
}
}  // namespace

// Records the world position that release() restores.
void LabelPiece::start() { objectInitialPosition = object().transform().position(); }

// Every press raises again, children included; release and contact reset only the piece's own sprite.
void LabelPiece::press() { station::raiseSprites(object()); }

void LabelPiece::drag() {
  if (stop) return;
  station::pointHint(kOverBottle);
  station::followPointer(object());
}

void LabelPiece::release() {
  if (stop) return;
  setOwnOrder(object(), row_->restingOrder);
  object().transform().setPosition(objectInitialPosition);
  station::pointHint(row_->home);
}

void LabelPiece::touch(Collider& /*other*/) {
  if (BoxCollider* own = object().get<BoxCollider>()) own->setEnabled(false);
  station::hideHint();
  stop = true;
  setOwnOrder(object(), row_->restingOrder);
  Sequence(*this)
      .then([this] { return engine().tweens().localMove(object(), row_->placement, 1.0f); })
      .then([this] { placed(); })
      .start();
}

void LabelPiece::placed() {
  station::pointHint(row_->next);
  CounterLabellingMiniGame::counter += 1;
  *flag_ = true;
  if (row_->nextRow == 1)
    for (auto* h : {&label1, &label2, &label3, &label4}) station::setCollider(h->get(), true);
  if (row_->nextRow == 2)
    for (auto* h : {&fruit1, &fruit2, &fruit3, &fruit4}) station::setCollider(h->get(), true);
  for (auto* h : {&sticker1, &sticker2, &sticker3})
    if (SceneObject* o = h->get()) engine().destroy(*o);
}

}  // namespace fizz
