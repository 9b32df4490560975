// The design board's piece behaviour, shared by all twelve piece classes.
// The pointer is taken at depth 10 in front of the camera with no grab
// offset: the piece's centre sits under the finger.
#include "labeling/LabelPiece.h"

#include <vector>

#include "platform/collider.h"
#include "platform/engine.h"
#include "platform/sprite.h"
#include "shell/Indicator.h"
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

// The last two hint points equal the label row's home points, so the hint after a placement and
// the one after a failed label drag agree.
const LabelPiece::Row LabelPiece::kStickerRow{
    12, {0.001f, -0.05f, 0}, {7.61f, 0.17f}, {7.61f, -1.52f}, {11.39f, -1.2f}, {11.39f, -2.17f}, 1};
const LabelPiece::Row LabelPiece::kLabelRow{
    12, {0.02f, -1.38f, 0}, {11.39f, -1.2f}, {11.39f, -2.17f}, {12.87f, -0.69f}, {12.87f, -2.23f}, 2};
// The -1 matches neither branch in placed(), so no further colliders open after the fruit row.
const LabelPiece::Row LabelPiece::kFruitRow{
    13, {-0.01f, -0.127f, 0}, {12.87f, -0.69f}, {12.87f, -2.23f}, {0.94f, 0.7f}, {0.947f, 0.8f}, -1};

namespace {
constexpr Vec2 kBottleHintStart{9.91f, -0.85f};
constexpr Vec2 kBottleHintBob{9.91f, -0.8f};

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
  Indicator::pointTheHint(kBottleHintStart, 0, kBottleHintBob);
  station::followPointer(object());
}

void LabelPiece::release() {
  // Without this check, letting go after contact would throw the piece back home in the middle of
  // its glide.
  if (stop) return;
  setOwnOrder(object(), row_->restingOrder);
  object().transform().setPosition(objectInitialPosition);
  Indicator::pointTheHint(row_->homeStart, 0, row_->homeBob);
}

void LabelPiece::touch(Collider& /*other*/) {
  if (BoxCollider* own = object().get<BoxCollider>()) own->setEnabled(false);
  Indicator::hideTheHint();
  // Set before the glide begins, so the finger can't move the piece during that second.
  stop = true;
  setOwnOrder(object(), row_->restingOrder);
  // The callback holds a handle and checks it, so a piece that is gone by the end of the glide is
  // skipped.
  Handle<LabelPiece> self = this;
  engine().tweens().localMove(object(), row_->placement, 1.0f).onComplete([self] {
    if (LabelPiece* p = self.get()) p->placed();
  });
}

void LabelPiece::placed() {
  Indicator::pointTheHint(row_->nextStart, 0, row_->nextBob);
  // Counted only when the glide ends. The third count lets the board's frame handler destroy the
  // board, this piece included.
  CounterLabellingMiniGame::counter += 1;
  *flag_ = true;
  if (row_->nextRow == 1)
    for (auto* h : {&label1, &label2, &label3, &label4}) station::setCollider(h->get(), true);
  if (row_->nextRow == 2)
    for (auto* h : {&fruit1, &fruit2, &fruit3, &fruit4}) station::setCollider(h->get(), true);
  // Removes the unchosen pieces of this row; the placed one stays on the bottle.
  for (auto* h : {&sticker1, &sticker2, &sticker3})
    if (SceneObject* o = h->get()) engine().destroy(*o);
}

}  // namespace fizz
