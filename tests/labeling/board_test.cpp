// The design board: opening it, the three rows opening one after another,
// a piece's drag, release and placement, and the board closing after the
// third placement.
#include <algorithm>

#include "labeling/LabelPiece.h"
#include "labeling/labeling_support.h"
#include "engine/sprite.h"

namespace fizz::test {
namespace {

// Opens the station before each test, then works the pieces by pointer and reads the static
// counter and flags. Opening the board makes a copy whose handle is
// LabelMachineMiniGame::duplicate; board() and piece() build their paths from it, so those paths
// hold only until the board closes and the handle turns null. Placing a piece takes a drag that
// touches the bottle, a release and a glide of about a second, and the tests read the counter
// after that glide. At a count of three the copy is destroyed and the counter returns to 0, while
// the flags stay.
class LabelingBoard : public LabelingTest {
 protected:
  void SetUp() override {
    LabelingTest::SetUp();
    openStation();
  }
};

TEST_F(LabelingBoard, TheStartLocksTheMachineAndPointsAtTheDesignButton) {
  EXPECT_FALSE(LabelMachineMiniGame::stickerFirst);
  EXPECT_EQ(CounterLabellingMiniGame::counter, 0);
  expectHint({-0.345f, 0.753f}, 0, {-0.345f, 0.8f});
  expectUnderHint("Lebal Machine");
  EXPECT_TRUE(LabelMachineMiniGame::duplicate == nullptr);
}

TEST_F(LabelingBoard, OpeningCopiesTheBoardPansToItAndPointsAtTheStickers) {
  tapHint("Lebal Machine");
  EXPECT_TRUE(LabelMachineMiniGame::stickerFirst);
  EXPECT_FALSE(hintShown());
  // board() gives an empty path while the handle is null, so this stops the test before need() is
  // asked for that path.
  ASSERT_FALSE(board().empty());
  EXPECT_TRUE(need(board()).activeInHierarchy());
  EXPECT_FALSE(need("Label Game").activeSelf()) << "the template stays hidden";
  seconds(1.05f);
  EXPECT_NEAR(cameraX(), 9.63f, 1e-4);
  expectHint({7.61f, 0.17f}, 0, {7.61f, -1.52f});
  // Both ends of the bob lie on a sticker.
  for (Vec2 p : {Indicator::last.start, Indicator::last.bob}) {
    SceneObject* o = under(p);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->parent()->path(), board() + "/Sticker Row") << o->path();
  }
}

TEST_F(LabelingBoard, RowsOpenOnlyInOrder) {
  openBoard();
  // Labels and fruit marks cannot be pressed yet: a drag onto the bottle moves nothing.
  EXPECT_FALSE(dragOntoBottle(piece("Label", 2)));
  // dragOntoBottle() leaves the pointer down even when it fails, so a refused drag is released
  // before the next press.
  release();
  EXPECT_FALSE(dragOntoBottle(piece("Fruit", 2)));
  release();
  EXPECT_EQ(CounterLabellingMiniGame::counter, 0);
  place("Sticker", 1);
  EXPECT_FALSE(dragOntoBottle(piece("Fruit", 2))) << "fruit marks wait for a label";
  release();
  EXPECT_EQ(CounterLabellingMiniGame::counter, 1);
  place("Label", 3);
  EXPECT_EQ(CounterLabellingMiniGame::counter, 2);
  place("Fruit", 2);
  // Piece n of a row raises that row's flag with the digit doubled: sticker 1 gives sticker11,
  // label 3 gives label33, fruit 2 gives fruit22.
  EXPECT_TRUE(CounterLabellingMiniGame::sticker11);
  EXPECT_TRUE(CounterLabellingMiniGame::label33);
  EXPECT_TRUE(CounterLabellingMiniGame::fruit22);
  EXPECT_FALSE(CounterLabellingMiniGame::sticker22 || CounterLabellingMiniGame::label11 ||
               CounterLabellingMiniGame::fruit11);
}

TEST_F(LabelingBoard, ATouchOnALockedRowAnswersWithASoundAndChangesNothing) {
  openBoard();
  sounds();
  tap(pos(piece("Label", 2)));
  tap(pos(piece("Fruit", 3)));
  const auto log = soundLog();
  EXPECT_EQ(std::count(log.begin(), log.end(), "tick once"), 2);
  EXPECT_FALSE(colliderOn(piece("Label", 2)));
  EXPECT_EQ(CounterLabellingMiniGame::counter, 0);
  // Once opened, a piece in front of its tray takes the press.
  place("Sticker", 1);
  EXPECT_EQ(under(pos(piece("Label", 2)))->path(), piece("Label", 2));
}

TEST_F(LabelingBoard, APlacedPieceGlidesOntoTheBottleAndTheRestOfItsRowGoes) {
  openBoard();
  const std::string sticker = piece("Sticker", 2);
  ASSERT_TRUE(dragOntoBottle(sticker));
  EXPECT_FALSE(hintShown()) << "the contact hides the hint";
  // The press raised the piece from 12 to 22; touching the bottle already puts 12 back, before the
  // pointer is released.
  EXPECT_EQ(sprite(sticker).sortingOrder, 12);
  release();
  seconds(1.05f);
  const Vec3 local = need(sticker).transform().localPosition();
  EXPECT_NEAR(local.x, 0.001f, 1e-4);
  EXPECT_NEAR(local.y, -0.05f, 1e-4);
  EXPECT_EQ(CounterLabellingMiniGame::counter, 1);
  EXPECT_TRUE(CounterLabellingMiniGame::sticker22);
  for (int n : {1, 3, 4}) EXPECT_EQ(find(piece("Sticker", n)), nullptr) << "sticker " << n;
  // One placement switches on the colliders of the next row and no further; the fruit marks stay
  // off until a label is placed.
  for (int n = 1; n <= 4; ++n) EXPECT_TRUE(colliderOn(piece("Label", n))) << "label " << n;
  for (int n = 1; n <= 4; ++n) EXPECT_FALSE(colliderOn(piece("Fruit", n))) << "fruit " << n;
  // The hint moves on to the labels and lands on one.
  expectHint({11.39f, -1.2f}, 0, {11.39f, -2.17f});
  for (Vec2 p : {Indicator::last.start, Indicator::last.bob}) {
    SceneObject* o = under(p);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->parent()->path(), board() + "/Label Row") << o->path();
  }
  // The placed piece ignores further drags.
  EXPECT_FALSE(colliderOn(sticker));

  place("Label", 4);
  EXPECT_NEAR(need(piece("Label", 4)).transform().localPosition().y, -1.38f, 1e-4);
  expectHint({12.87f, -0.69f}, 0, {12.87f, -2.23f});
  for (Vec2 p : {Indicator::last.start, Indicator::last.bob}) {
    SceneObject* o = under(p);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->parent()->path(), board() + "/Fruit Row") << o->path();
  }
}

TEST_F(LabelingBoard, DraggingPointsAtTheBottleAndAReleaseShortGoesHome) {
  openBoard();
  const std::string sticker = piece("Sticker", 3);
  const Vec3 start = pos3(sticker);
  press(pos(sticker));
  EXPECT_EQ(sprite(sticker).sortingOrder, 22) << "raised by 10 at the press";
  // About two units left of the bottle's centre at x 9.91, so the drag moves the piece without
  // touching it.
  moveTo({7.9f, 0.6f});
  EXPECT_NEAR(pos(sticker).x, 7.9f, 1e-3);
  EXPECT_NEAR(pos(sticker).y, 0.6f, 1e-3);
  expectHint({9.91f, -0.85f}, 0, {9.91f, -0.8f});
  EXPECT_EQ(under(Indicator::last.bob)->path(), board() + "/Sample Bottle");
  release();
  EXPECT_NEAR(pos3(sticker).x, start.x, 1e-4);
  EXPECT_NEAR(pos3(sticker).y, start.y, 1e-4);
  EXPECT_EQ(sprite(sticker).sortingOrder, 12);
  expectHint({7.61f, 0.17f}, 0, {7.61f, -1.52f});
  EXPECT_EQ(CounterLabellingMiniGame::counter, 0);
}

TEST_F(LabelingBoard, EachPressRaisesChildSpritesAgainWhileTheReleaseResetsOnlyThePiece) {
  openBoard();
  const std::string sticker = piece("Sticker", 1);
  SceneObject& child = e().createObject("Shine", &need(sticker));
  Sprite* shine = child.add<Sprite>();
  shine->sortingOrder = 13;
  frames(1);
  for (int n = 1; n <= 3; ++n) {
    // The press adds 10 to the piece and its child sprite, but the release writes the order of the
    // piece alone. The child goes 13, 23, 33, 43, while the piece goes from 12 to 22 and back.
    tap(pos(sticker));
    EXPECT_EQ(shine->sortingOrder, 13 + 10 * n);
    EXPECT_EQ(sprite(sticker).sortingOrder, 12);
  }
}

TEST_F(LabelingBoard, TheBoardClosesWhenTheCounterReachesThreeWhicheverRows) {
  openBoard();
  place("Sticker", 4);
  // Kept now, because board() returns an empty string once the handle is null and the later lookup
  // needs the path.
  const std::string copy = board();
  sounds();
  // Written directly with a single sticker placed: the closing depends on the count alone and not
  // on which rows have been used.
  CounterLabellingMiniGame::counter = 3;  // as if three stickers had been placed
  frames(1);
  EXPECT_EQ(CounterLabellingMiniGame::counter, 0);
  // The counter is back at 0 after one frame; the copy's absence is checked one frame later, when
  // its destruction has taken effect.
  frames(1);
  EXPECT_EQ(find(copy), nullptr) << "the copy goes with every piece on it";
  EXPECT_TRUE(CounterLabellingMiniGame::sticker44) << "the flags stay";
  seconds(1.0f);
  EXPECT_NEAR(cameraX(), 0, 1e-4);
  bool cheered = false;
  for (auto& s : soundLog()) cheered |= s.rfind("cheer", 0) == 0;
  EXPECT_TRUE(cheered);
}

TEST_F(LabelingBoard, TheThirdPlacementClosesTheBoardAndPointsAtTheSwitch) {
  openBoard();
  design(2, 1, 3);
  EXPECT_TRUE(LabelMachineMiniGame::duplicate == nullptr);
  EXPECT_NEAR(cameraX(), 0, 1e-4);
  expectHint({0.94f, 0.7f}, 0, {0.947f, 0.8f});
  expectUnderHint("Switch/Off");
}

TEST_F(LabelingBoard, TwelvePieceClassesShareOneBehaviourWithTheirRowsConstants) {
  struct Case {
    const char* cls;
    const LabelPiece::Row* row;
    bool* flag;
  };
  const Case cases[] = {
      {"Sticker1", &LabelPiece::kStickerRow, &CounterLabellingMiniGame::sticker11},
      {"Sticker4", &LabelPiece::kStickerRow, &CounterLabellingMiniGame::sticker44},
      {"label2", &LabelPiece::kLabelRow, &CounterLabellingMiniGame::label22},
      {"fruit3", &LabelPiece::kFruitRow, &CounterLabellingMiniGame::fruit33},
  };
  for (const Case& c : cases) {
    const ClassDesc* d = ScriptRegistry::instance().find(c.cls);
    ASSERT_NE(d, nullptr) << c.cls;
    EXPECT_NE(d->field("sticker3"), nullptr) << c.cls;
    // A class has the fields of the row it unlocks: stickers know label1, labels know fruit4, and
    // fruit marks have neither. The field sticker3 is present in all four cases.
    EXPECT_EQ(d->field("label1") != nullptr, c.row == &LabelPiece::kStickerRow) << c.cls;
    EXPECT_EQ(d->field("fruit4") != nullptr, c.row == &LabelPiece::kLabelRow) << c.cls;
  }
  EXPECT_EQ(LabelPiece::kStickerRow.restingOrder, 12);
  EXPECT_EQ(LabelPiece::kLabelRow.restingOrder, 12);
  // One above the 12 of stickers and labels, so a fruit mark is drawn over them where they overlap
  // on the bottle.
  EXPECT_EQ(LabelPiece::kFruitRow.restingOrder, 13);
}

}  // namespace
}  // namespace fizz::test
