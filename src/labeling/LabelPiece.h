// The twelve pieces of the design board: stickers `Sticker1`..`Sticker4`,
// labels `label1`..`label4` and fruit marks `fruit1`..`fruit4`. They share
// one behaviour (LabelPiece) and differ only in their row's constants and
// in the design flag they set. A piece is dragged onto the sample bottle;
// on contact it glides to its row's place on the bottle, sets its flag,
// opens the next row and removes the other three pieces of its row.
#pragma once

#include "engine/math.h"
#include "engine/object.h"
#include "engine/script.h"
#include "station/hint.h"

namespace fizz {

class LabelPiece : public Script {
 public:
  // What differs between the three rows.
  struct Row {
    int restingOrder;        // the piece's own sprite on release and on contact
    Vec3 placement;          // local position on the sample bottle, reached in 1 s
    station::HintSpot home;  // the hint at the row (after a release)
    station::HintSpot next;  // the hint after a placement
    int nextRow;             // 1 label row, 2 fruit row, -1 none: whose colliders open
  };
  static constexpr station::HintSpot kAtStickers{{7.61f, 0.17f}, 0, {7.61f, -1.52f}};
  static constexpr station::HintSpot kAtLabels{{11.39f, -1.2f}, 0, {11.39f, -2.17f}};
  static constexpr station::HintSpot kAtFruits{{12.87f, -0.69f}, 0, {12.87f, -2.23f}};
  static constexpr station::HintSpot kAtSwitch{{0.94f, 0.7f}, 0, {0.947f, 0.8f}};
  static constexpr station::HintSpot kOverBottle{{9.91f, -0.85f}, 0, {9.91f, -0.8f}};
  static const Row kStickerRow, kLabelRow, kFruitRow;

  bool stop = false;  // placed: drags and releases do nothing from then on
  // The other three pieces of this row.
  Handle<SceneObject> sticker1, sticker2, sticker3;
  // The next row's four pieces (sticker row: the labels; label row: the fruit marks).
  Handle<SceneObject> label1, label2, label3, label4;
  Handle<SceneObject> fruit1, fruit2, fruit3, fruit4;

  void start() override;
  void press() override;
  void drag() override;
  void release() override;
  void touch(Collider& other) override;

 protected:
  LabelPiece(const Row& row, bool& designFlag) : row_(&row), flag_(&designFlag) {}

  template <class T>
  static void describePiece(ClassBuilder<T>& c, const Row& row) {
    using Ref = Handle<SceneObject> T::*;
    c.field("objectInitialPosition", static_cast<Vec3 T::*>(&LabelPiece::objectInitialPosition));
    c.field("stop", static_cast<bool T::*>(&LabelPiece::stop));
    c.field("sticker1", static_cast<Ref>(&LabelPiece::sticker1));
    c.field("sticker2", static_cast<Ref>(&LabelPiece::sticker2));
    c.field("sticker3", static_cast<Ref>(&LabelPiece::sticker3));
    if (row.nextRow == 1) {
      c.field("label1", static_cast<Ref>(&LabelPiece::label1));
      c.field("label2", static_cast<Ref>(&LabelPiece::label2));
      c.field("label3", static_cast<Ref>(&LabelPiece::label3));
      c.field("label4", static_cast<Ref>(&LabelPiece::label4));
    } else if (row.nextRow == 2) {
      c.field("fruit1", static_cast<Ref>(&LabelPiece::fruit1));
      c.field("fruit2", static_cast<Ref>(&LabelPiece::fruit2));
      c.field("fruit3", static_cast<Ref>(&LabelPiece::fruit3));
      c.field("fruit4", static_cast<Ref>(&LabelPiece::fruit4));
    }
  }

 private:
  void placed();

  Vec3 objectInitialPosition{};
  const Row* row_;
  bool* flag_;
};

// One piece class per design: its row and the flag it sets.
#define FIZZ_LABEL_PIECE(Name, RowConst, Flag)                                  \
  class Name : public LabelPiece {                                              \
    FIZZ_SCRIPT(Name)                                                           \
   public:                                                                      \
    Name() : LabelPiece(RowConst, Flag) {}                                      \
    static void describe(ClassBuilder<Name>& c) { describePiece(c, RowConst); } \
  };

}  // namespace fizz

#include "labeling/CounterLabellingMiniGame.h"

namespace fizz {
FIZZ_LABEL_PIECE(Sticker1, LabelPiece::kStickerRow, CounterLabellingMiniGame::sticker11)
FIZZ_LABEL_PIECE(Sticker2, LabelPiece::kStickerRow, CounterLabellingMiniGame::sticker22)
FIZZ_LABEL_PIECE(Sticker3, LabelPiece::kStickerRow, CounterLabellingMiniGame::sticker33)
FIZZ_LABEL_PIECE(Sticker4, LabelPiece::kStickerRow, CounterLabellingMiniGame::sticker44)
FIZZ_LABEL_PIECE(label1, LabelPiece::kLabelRow, CounterLabellingMiniGame::label11)
FIZZ_LABEL_PIECE(label2, LabelPiece::kLabelRow, CounterLabellingMiniGame::label22)
FIZZ_LABEL_PIECE(label3, LabelPiece::kLabelRow, CounterLabellingMiniGame::label33)
FIZZ_LABEL_PIECE(label4, LabelPiece::kLabelRow, CounterLabellingMiniGame::label44)
FIZZ_LABEL_PIECE(fruit1, LabelPiece::kFruitRow, CounterLabellingMiniGame::fruit11)
FIZZ_LABEL_PIECE(fruit2, LabelPiece::kFruitRow, CounterLabellingMiniGame::fruit22)
FIZZ_LABEL_PIECE(fruit3, LabelPiece::kFruitRow, CounterLabellingMiniGame::fruit33)
FIZZ_LABEL_PIECE(fruit4, LabelPiece::kFruitRow, CounterLabellingMiniGame::fruit44)
}  // namespace fizz
