// Tweens through their public API: every property, loops, delays, relative
// values, rotation rules, shake and jump, and the lifetime rules (a tween
// dies with its target, callbacks run in creation order, tweens made in a
// callback wait for the next frame). Most cases step a TweenEngine of their
// own over objects of an Engine; the frame-level ones use the engine's.
#include "engine/tween.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/random.h"
#include "engine/sprite.h"
#include "engine/ui.h"

namespace fizz::test {
namespace {

// Checks tweens by creating them, advancing time by hand and reading the target's value, the
// callback counts and the handle's alive state. Easing curves are tested alone first, from tables,
// and the later tests build on them, often choosing the linear ease so that half the time means
// half the way. A tween takes its start value when it first moves, after any delay, so a test can
// shift the target between creating and stepping. The time slices are chosen to land on the
// instants being checked or clearly past them.
constexpr float kEps = 1e-4f;

using V4 = std::array<float, 4>;
// Vectors and colours both become four floats, so one table and one comparison serve them all. A
// vector fills the fourth slot with 0, and the expected rows must hold 0 there too.
V4 v4(Vec3 v) { return {v.x, v.y, v.z, 0}; }
V4 v4(Color c) { return {c.r, c.g, c.b, c.a}; }

// Names the failing component from 0 to 3 along with the row, since a table test would otherwise
// not tell which value was wrong.
void expectNear(const V4& got, const V4& want, const std::string& what) {
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], want[i], kEps) << what << " component " << i;
}
void expectNear(Vec3 got, Vec3 want, const std::string& what = {}) { expectNear(v4(got), v4(want), what); }

// A parent at (10, 0, 0) with a child at local (1, 2, 0), so world and local
// values differ; the child carries a sprite and a UI image.
class TweenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // This puts the child at world (11, 2, 0). A tween that confused local and world values would
    // be off by 10 in x.
    parent.transform().setLocalPosition({10, 0, 0});
    child.transform().setLocalPosition({1, 2, 0});
    sprite = child.add<Sprite>();
    image = child.add<UiImage>();
    sprite->color = {1, 1, 1, 1};
    image->color = {1, 0, 0, 1};
  }
  // Steps in equal slices (0.25 s is exact in binary, so times add up exactly).
  void run(float seconds, float slice = 0.25f) {
    // The 1e-6 margin keeps rounding in t from adding a slice, so run(1) makes four updates. A
    // time that is no multiple of the slice is overshot: run(0.3f) makes two updates and advances
    // 0.5 s.
    for (float t = 0; t < seconds - 1e-6f; t += slice) tweens.update(slice);
  }

  Engine engine;
  TweenEngine tweens;
  // Members are built in the order they are declared, so the engine must stand above the objects
  // it creates, and the parent above the child that takes its address.
  SceneObject& parent = engine.createObject("Parent");
  SceneObject& child = engine.createObject("Child", &parent);
  Sprite* sprite = nullptr;
  UiImage* image = nullptr;
};

// --- Easing table ---------------------------------------------------------------

struct EaseRow {
  const char* name;
  Ease ease;
  float atHalf;  // value at t = 0.5
};

// The middle values follow from the formulas: InQuad is 0.5 * 0.5 = 0.25 and OutQuad is 1 - 0.25 =
// 0.75. InBack is 0.3377 - 0.4254 = -0.0877, below zero, and OutBack mirrors it to 1.0877. The
// two-sided curves pass through 0.5 by symmetry.
const EaseRow kEases[] = {
    {"Linear", Ease::Linear, 0.5f},
    {"InQuad", Ease::InQuad, 0.25f},
    {"OutQuad", Ease::OutQuad, 0.75f},
    {"InOutQuad", Ease::InOutQuad, 0.5f},
    {"InCubic", Ease::InCubic, 0.125f},
    {"OutCubic", Ease::OutCubic, 0.875f},
    {"InOutCubic", Ease::InOutCubic, 0.5f},
    {"InSine", Ease::InSine, 1.0f - std::sqrt(0.5f)},
    {"OutSine", Ease::OutSine, std::sqrt(0.5f)},
    {"InOutSine", Ease::InOutSine, 0.5f},
    {"InBack", Ease::InBack, 2.70158f * 0.125f - 1.70158f * 0.25f},  // pulls back below 0 first
    {"OutBack", Ease::OutBack, 1.0f - (2.70158f * 0.125f - 1.70158f * 0.25f)},
    {"InOutBack", Ease::InOutBack, 0.5f},
    {"InElastic", Ease::InElastic, -std::exp2(-5.0f) * std::sin((5.0f - 10.75f) * 2.0f * kPi / 3.0f)},
    {"OutElastic", Ease::OutElastic, 1.0f + std::exp2(-5.0f) * std::sin((5.0f - 0.75f) * 2.0f * kPi / 3.0f)},
    {"InOutElastic", Ease::InOutElastic, 0.5f},
    {"InBounce", Ease::InBounce, 1.0f - 0.765625f},
    {"OutBounce", Ease::OutBounce, 0.765625f},
    {"InOutBounce", Ease::InOutBounce, 0.5f},
};

TEST(Easing, EveryCurveRunsFromZeroToOneThroughItsKnownMiddle) {
  for (const EaseRow& row : kEases) {
    // The ends are compared exactly, without a tolerance: a curve that gave 0.99999 at the end
    // would leave a target beside its end value.
    EXPECT_EQ(applyEase(row.ease, 0.0f), 0.0f) << row.name;
    EXPECT_EQ(applyEase(row.ease, 1.0f), 1.0f) << row.name;
    EXPECT_NEAR(applyEase(row.ease, 0.5f), row.atHalf, 1e-5f) << row.name;
    // Outside 0..1 the progress is held at the ends.
    EXPECT_EQ(applyEase(row.ease, -0.5f), 0.0f) << row.name;
    EXPECT_EQ(applyEase(row.ease, 2.0f), 1.0f) << row.name;
    // Starting from Linear means that the other rows also prove that the value was written. For
    // the Linear row itself just the returned true counts.
    Ease named = Ease::Linear;
    ASSERT_TRUE(easeFromName(row.name, named)) << row.name;
    EXPECT_EQ(named, row.ease) << row.name;
  }
}

TEST(Easing, CurvesWithoutOvershootStayWithinZeroAndOne) {
  for (const EaseRow& row : kEases) {
    const std::string n = row.name;
    // The overshooting curves are recognised by their names in the table, so a new curve that
    // leaves 0..1 needs one of these words in its name or a condition of its own here.
    if (n.find("Back") != std::string::npos || n.find("Elastic") != std::string::npos) continue;
    for (int i = 0; i <= 100; ++i) {
      const float v = applyEase(row.ease, static_cast<float>(i) / 100.0f);
      EXPECT_GE(v, -1e-6f) << n << " at " << i;
      EXPECT_LE(v, 1.0f + 1e-6f) << n << " at " << i;
    }
  }
}

// Between the ends: every two-sided curve is point-symmetric about its middle,
// every one-sided pair mirrors, and the plain two-sided curves are their
// in-curve at double speed, halved (so a changed term shows at 0.1 or 0.3).
struct EaseFamily {
  const char* name;
  Ease in, out, inOut;
  bool mirrors;     // out(t) = 1 - in(1 - t) (Elastic's phase differs)
  bool halvesIn;    // inOut(t) = in(2t) / 2 below the middle (Back and Elastic use their own constants)
};
const EaseFamily kFamilies[] = {
    {"Quad", Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, true, true},
    {"Cubic", Ease::InCubic, Ease::OutCubic, Ease::InOutCubic, true, true},
    {"Sine", Ease::InSine, Ease::OutSine, Ease::InOutSine, true, true},
    {"Back", Ease::InBack, Ease::OutBack, Ease::InOutBack, true, false},
    {"Elastic", Ease::InElastic, Ease::OutElastic, Ease::InOutElastic, false, false},
    {"Bounce", Ease::InBounce, Ease::OutBounce, Ease::InOutBounce, true, true},
};

TEST(Easing, CurvesHoldTheirShapeAtInteriorPoints) {
  for (const EaseFamily& f : kFamilies) {
    // The samples stay below 0.5 because the halving check doubles them: 0.45 becomes 0.9, still
    // within the range where progress is not clamped. The upper half of each two-sided curve is
    // reached through 1 - t.
    for (float t : {0.05f, 0.1f, 0.2f, 0.3f, 0.4f, 0.45f}) {
      EXPECT_NEAR(applyEase(f.inOut, 1.0f - t), 1.0f - applyEase(f.inOut, t), 1e-5f) << f.name << " at " << t;
      if (f.mirrors) {
        // For OutQuad at 0.1 this reads 1 - InQuad(0.9) = 1 - 0.81 = 0.19.
        EXPECT_NEAR(applyEase(f.out, t), 1.0f - applyEase(f.in, 1.0f - t), 1e-5f) << f.name << " at " << t;
      }
      if (f.halvesIn) {
        // For InOutQuad at 0.1 this reads InQuad(0.2) / 2 = 0.04 / 2 = 0.02, and the symmetry
        // check above then asks for 0.98 at 0.9.
        EXPECT_NEAR(applyEase(f.inOut, t), applyEase(f.in, 2.0f * t) / 2.0f, 1e-5f) << f.name << " at " << t;
      }
    }
  }
  // Two known interior values of the cubic pair.
  EXPECT_NEAR(applyEase(Ease::InOutCubic, 0.25f), 0.0625f, 1e-6f);
  // The lower value is InCubic(0.5) / 2 = 0.125 / 2 = 0.0625, and this one is its mirror, 1 -
  // 0.0625.
  EXPECT_NEAR(applyEase(Ease::InOutCubic, 0.75f), 0.9375f, 1e-6f);
}

TEST(Easing, UnknownNamesAreRefused) {
  // A refused name must leave the caller's value alone, so e starts from a value that an
  // accidental reset to Linear would change. The first name differs from a valid one in case
  // alone, which makes the lookup case-sensitive.
  Ease e = Ease::InCubic;
  EXPECT_FALSE(easeFromName("outquad", e));
  EXPECT_FALSE(easeFromName("", e));
  EXPECT_FALSE(easeFromName(nullptr, e));
  EXPECT_EQ(e, Ease::InCubic);
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
  tweens.localMove(child, {5, 2, 0}, 1.0f);
  tweens.update(0.5f);
  // Out-quad at half time covers three quarters of the way (1 -> 5).
  EXPECT_NEAR(child.transform().localPosition().x, 4.0f, kEps);
}

// --- Every property -----------------------------------------------------------------

struct PropertyRow {
  const char* what;
  // Returns the handle, so that the loop over the rows can set the ease and the callback in one
  // place instead of in each row.
  std::function<Tween(TweenEngine&, SceneObject&, Sprite&, UiImage&)> make;  // 1 s, linear
  std::function<V4(SceneObject&, Sprite&, UiImage&)> read;
  V4 atHalf;
  V4 atEnd;
};

TEST_F(TweenTest, EveryPropertyMovesItsTargetOverTheDuration) {
  using T = TweenEngine;
  using O = SceneObject;
  // The target starts at local (1, 2, 0) under a parent at (10, 0, 0), so world rows start from
  // (11, 2, 0). The world move to (15, 6, 2) is therefore at (13, 4, 1) half way, while the local
  // move to (3, 4, 0) is at (2, 3, 0).
  const std::vector<PropertyRow> rows = {
      {"world move",
       [](T& t, O& o, Sprite&, UiImage&) {
         return t.move(o, {15, 6, 2}, 1);
       },
       [](O& o, Sprite&, UiImage&) { return v4(o.transform().position()); },
       {13, 4, 1, 0},
       {15, 6, 2, 0}},
      {"world move, one axis",
       [](T& t, O& o, Sprite&, UiImage&) { return t.moveAxis(o, Axis::Y, 8, 1); },
       [](O& o, Sprite&, UiImage&) { return v4(o.transform().position()); },
       {11, 5, 0, 0},
       {11, 8, 0, 0}},
      {"local move",
       [](T& t, O& o, Sprite&, UiImage&) {
         return t.localMove(o, {3, 4, 0}, 1);
       },
       [](O& o, Sprite&, UiImage&) { return v4(o.transform().localPosition()); },
       {2, 3, 0, 0},
       {3, 4, 0, 0}},
      {"local move, one axis",
       [](T& t, O& o, Sprite&, UiImage&) { return t.localMoveAxis(o, Axis::X, 5, 1); },
       [](O& o, Sprite&, UiImage&) { return v4(o.transform().localPosition()); },
       {3, 2, 0, 0},
       {5, 2, 0, 0}},
      {"local move, z axis",
       [](T& t, O& o, Sprite&, UiImage&) { return t.localMoveAxis(o, Axis::Z, -2, 1); },
       [](O& o, Sprite&, UiImage&) { return v4(o.transform().localPosition()); },
       {1, 2, -1, 0},
       {1, 2, -2, 0}},
      {"world rotation",
       [](T& t, O& o, Sprite&, UiImage&) {
         return t.rotate(o, {0, 0, 90}, 1);
       },
       [](O& o, Sprite&, UiImage&) { return v4(o.transform().eulerAngles()); },
       {0, 0, 45, 0},
       {0, 0, 90, 0}},
      {"local rotation",
       [](T& t, O& o, Sprite&, UiImage&) {
         return t.localRotate(o, {0, 0, 120}, 1);
       },
       [](O& o, Sprite&, UiImage&) { return v4(o.transform().localEulerAngles()); },
       {0, 0, 60, 0},
       {0, 0, 120, 0}},
      {"rotation by an angle",
       [](T& t, O& o, Sprite&, UiImage&) {
         // The row reads raw angles because a reading folded into 0 to 360 would show the end as
         // 140, the same as for a turn of just 140 degrees.
         return t.rotateBy(o, {0, 0, 500}, 1);
       },
       [](O& o, Sprite&, UiImage&) { return v4(o.transform().rawLocalEulerAngles()); },
       {0, 0, 250, 0},
       {0, 0, 500, 0}},
      {"scale",
       [](T& t, O& o, Sprite&, UiImage&) {
         return t.scale(o, {3, 5, 1}, 1);
       },
       [](O& o, Sprite&, UiImage&) { return v4(o.transform().localScale()); },
       {2, 3, 1, 0},
       {3, 5, 1, 0}},
      {"scale, one axis",
       [](T& t, O& o, Sprite&, UiImage&) { return t.scaleAxis(o, Axis::Y, 0, 1); },
       [](O& o, Sprite&, UiImage&) { return v4(o.transform().localScale()); },
       {1, 0.5f, 1, 0},
       {1, 0, 1, 0}},
      {"local jump",
       [](T& t, O& o, Sprite&, UiImage&) {
         // At half time the base line is at (3, 2, 0) and the single hop is at its top, which adds
         // its height of 1 to y.
         return t.localJump(o, {5, 2, 0}, 1, 1, 1);
       },
       [](O& o, Sprite&, UiImage&) { return v4(o.transform().localPosition()); },
       {3, 3, 0, 0},
       {5, 2, 0, 0}},
      {"sprite colour",
       [](T& t, O&, Sprite& s, UiImage&) {
         return t.color(s, {0, 0.5f, 1, 0}, 1);
       },
       [](O&, Sprite& s, UiImage&) { return v4(s.color); },
       {0.5f, 0.75f, 1, 0.5f},
       {0, 0.5f, 1, 0}},
      {"image colour",
       [](T& t, O&, Sprite&, UiImage& i) {
         return t.color(i, {0, 1, 0, 0.5f}, 1);
       },
       [](O&, Sprite&, UiImage& i) { return v4(i.color); },
       {0.5f, 0.5f, 0, 0.75f},
       {0, 1, 0, 0.5f}},
  };
  for (const PropertyRow& row : rows) {
    // An engine and objects of its own keep a row independent: a tween left over from an earlier
    // row could neither move this target nor show up in activeCount.
    TweenEngine t;
    auto& p = engine.createObject("P");
    p.transform().setLocalPosition({10, 0, 0});
    auto& o = engine.createObject("O", &p);
    o.transform().setLocalPosition({1, 2, 0});
    auto* s = o.add<Sprite>();
    auto* i = o.add<UiImage>();
    i->color = {1, 0, 0, 1};
    int done = 0;
    // Setting the ease and the callback after creation is early enough, because the tween first
    // moves in the update below.
    Tween tw = row.make(t, o, *s, *i).ease(Ease::Linear).onComplete([&] { ++done; });
    t.update(0.5f);
    expectNear(row.read(o, *s, *i), row.atHalf, std::string(row.what) + " at half");
    EXPECT_EQ(done, 0) << row.what;
    t.update(0.5f);
    expectNear(row.read(o, *s, *i), row.atEnd, std::string(row.what) + " at end");
    EXPECT_EQ(done, 1) << row.what;
    EXPECT_FALSE(tw.alive()) << row.what;
    // Time goes on after the end to show that the finished tween has left the pool: its callback
    // does not run again and the count is zero.
    t.update(0.5f);
    EXPECT_EQ(done, 1) << row.what << ": the callback runs once";
    EXPECT_EQ(t.activeCount(), 0u) << row.what;
  }
}

TEST_F(TweenTest, OneAxisMovesLeaveTheOtherAxesToOthers) {
  // Each tween must write its own component and leave the rest as it finds it. If the x tween
  // wrote a whole vector from its start, it would put y back to 2 while the other tween moves it
  // to 6.
  tweens.localMoveAxis(child, Axis::X, 5, 1).ease(Ease::Linear);
  tweens.localMoveAxis(child, Axis::Y, 6, 1).ease(Ease::Linear);
  run(1);
  expectNear(child.transform().localPosition(), {5, 6, 0});
}

TEST_F(TweenTest, EndValuesAreHitExactly) {
  tweens.localMove(child, {0.1f, 0.7f, 0.3f}, 0.3f);
  tweens.color(*sprite, {0.3f, 0.6f, 0.9f, 0.1f}, 0.3f);
  // Seven steps of 0.05 s make 0.35 s, clearly past the 0.3 s duration, although neither number is
  // exact in binary. The last write must then be the given end itself, since a value interpolated
  // from start and end could miss it by a rounding error.
  for (int i = 0; i < 7; ++i) tweens.update(0.05f);
  EXPECT_EQ(child.transform().localPosition(), (Vec3{0.1f, 0.7f, 0.3f}));
  EXPECT_EQ(sprite->color, (Color{0.3f, 0.6f, 0.9f, 0.1f}));
}

// --- Loops -------------------------------------------------------------------------

struct LoopRow {
  int count;
  LoopType type;
  float endX;  // from 0 to 10
  const char* why;
};

TEST_F(TweenTest, LoopsEndWhereTheirLastPassEnds) {
  const LoopRow rows[] = {
      {1, LoopType::Restart, 10, "one pass"},
      {4, LoopType::Restart, 10, "every restart pass ends at the end"},
      {1, LoopType::BackAndForth, 10, "a single back-and-forth pass only goes there"},
      {2, LoopType::BackAndForth, 0, "there and back"},
      {7, LoopType::BackAndForth, 10, "odd count ends at the end value"},
      {8, LoopType::BackAndForth, 0, "even count ends at the start"},
  };
  for (const LoopRow& row : rows) {
    TweenEngine t;
    auto& o = engine.createObject("Looper");
    int done = 0;
    t.localMoveAxis(o, Axis::X, 10, 1).ease(Ease::Linear).loops(row.count, row.type).onComplete([&] { ++done; });
    for (int pass = 0; pass < row.count; ++pass) {
      // Checked at the start of a pass, so a callback that ran after an earlier pass instead of
      // after the last one would show here.
      EXPECT_EQ(done, 0) << row.why;
      // Four quarters are exact in binary, so a pass ends precisely on its boundary and the last
      // update of the last pass is the one that completes the tween.
      t.update(0.25f);
      t.update(0.25f);
      t.update(0.25f);
      t.update(0.25f);
    }
    EXPECT_FLOAT_EQ(o.transform().localPosition().x, row.endX) << row.why;
    EXPECT_EQ(done, 1) << row.why;
    t.update(1);
    EXPECT_EQ(done, 1) << row.why;
    EXPECT_FLOAT_EQ(o.transform().localPosition().x, row.endX) << row.why << " (no more movement)";
  }
}

TEST_F(TweenTest, RestartJumpsBackWhileBackAndForthTurnsRound) {
  auto& a = engine.createObject("Restart");
  auto& b = engine.createObject("BackAndForth");
  tweens.localMoveAxis(a, Axis::X, 8, 1).ease(Ease::Linear).loops(3, LoopType::Restart);
  tweens.localMoveAxis(b, Axis::X, 8, 1).ease(Ease::Linear).loops(3, LoopType::BackAndForth);
  // After one whole pass a quarter remains: the restarted tween is at 8 * 0.25 = 2 and the
  // returning one at 8 * 0.75 = 6.
  run(1.25f);
  EXPECT_FLOAT_EQ(a.transform().localPosition().x, 2);  // a quarter into the second pass, from the start again
  EXPECT_FLOAT_EQ(b.transform().localPosition().x, 6);  // a quarter of the way back
  run(1.0f);
  EXPECT_FLOAT_EQ(a.transform().localPosition().x, 2);
  EXPECT_FLOAT_EQ(b.transform().localPosition().x, 2);  // third pass goes out again
}

TEST_F(TweenTest, BackAndForthReturnsAlongTheSameCurve) {
  auto& o = engine.createObject("O");
  tweens.localMoveAxis(o, Axis::X, 4, 1).loops(2, LoopType::BackAndForth);  // out-quad
  tweens.update(0.25f);
  const float out = o.transform().localPosition().x;
  // The total is 1.75 s, three quarters into the way back, which mirrors to progress 0.25.
  // Out-quad gives 0.4375 there, so x is 1.75 both times. A return that eased afresh from the far
  // end would be at 4 * (1 - 0.9375) = 0.25 instead.
  tweens.update(1.5f);  // 0.25 s before the end of the way back
  EXPECT_NEAR(o.transform().localPosition().x, out, kEps);
}

TEST_F(TweenTest, EndlessLoopsNeverComplete) {
  int done = 0;
  Tween t = tweens.localMoveAxis(child, Axis::X, 3, 0.5f).loops(-1).onComplete([&] { ++done; });
  for (int i = 0; i < 1000; ++i) tweens.update(0.1f);
  tweens.update(1e6f);  // a huge frame passes many loops at once
  EXPECT_TRUE(t.alive());
  EXPECT_EQ(done, 0);
  EXPECT_EQ(tweens.activeCount(), 1u);
  const float x = child.transform().localPosition().x;
  // Where in a pass the huge step lands depends on rounding, so the test asks just for a place
  // between the start 1 and the end 3.
  EXPECT_GE(x, 1.0f);
  EXPECT_LE(x, 3.0f);
}

TEST_F(TweenTest, EndlessBackAndForthSwingsBetweenBothEnds) {
  tweens.localMoveAxis(child, Axis::X, 5, 1).ease(Ease::Linear).loops(-1, LoopType::BackAndForth);
  for (int pass = 0; pass < 6; ++pass) {
    // One run is one pass: passes 0, 2 and 4 end at 5, passes 1, 3 and 5 end back at the start, 1.
    run(1);
    EXPECT_FLOAT_EQ(child.transform().localPosition().x, pass % 2 == 0 ? 5.0f : 1.0f) << "pass " << pass;
  }
}

// --- Delays and start values ----------------------------------------------------------

TEST_F(TweenTest, DelayedTweenReadsItsStartWhenTheDelayEnds) {
  int done = 0;
  tweens.localMove(child, {9, 2, 0}, 1).ease(Ease::Linear).delay(1).onComplete([&] { ++done; });
  run(0.5f);
  EXPECT_EQ(child.transform().localPosition(), (Vec3{1, 2, 0})) << "nothing moves during the delay";
  child.transform().setLocalPosition({5, 2, 0});  // moved by someone else meanwhile
  run(0.5f);                                      // the delay ends exactly here: start read as (5, 2, 0)
  EXPECT_EQ(child.transform().localPosition(), (Vec3{5, 2, 0}));
  run(0.5f);
  expectNear(child.transform().localPosition(), {7, 2, 0}, "half way from the late start");
  run(0.5f);
  EXPECT_EQ(child.transform().localPosition(), (Vec3{9, 2, 0}));
  EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, TimeLeftOverFromTheDelayMovesTheTween) {
  tweens.localMoveAxis(child, Axis::X, 11, 1).ease(Ease::Linear).delay(0.25f);
  // The delay takes 0.25 s of this update and the other 0.5 s move the tween at once: 1 + 10 * 0.5
  // = 6. If the rest of the step were dropped, x would still be 1.
  tweens.update(0.75f);
  EXPECT_FLOAT_EQ(child.transform().localPosition().x, 6);
}

TEST_F(TweenTest, StartIsReadAtTheFirstStepNotAtCreation) {
  tweens.localMoveAxis(child, Axis::X, 11, 1).ease(Ease::Linear);
  child.transform().setLocalPosition({7, 2, 0});
  // Half way from 7 to 11 is 9. A start remembered from creation would give half way from 1 to 11,
  // which is 6.
  tweens.update(0.5f);
  EXPECT_FLOAT_EQ(child.transform().localPosition().x, 9);
}

// --- Relative values ---------------------------------------------------------------

TEST_F(TweenTest, RelativeEndsAreOffsetsFromTheStart) {
  struct Row {
    const char* what;
    std::function<void(TweenEngine&, SceneObject&, Sprite&)> make;
    std::function<V4(SceneObject&, Sprite&)> read;
    V4 atEnd;
  };
  // The offsets are added to where the object is when the tween starts: in the world (11, 2, 0) +
  // (2, -3, 0) = (13, -1, 0), and for the local axis 2 + 4 = 6.
  const std::vector<Row> rows = {
      {"world move",
       [](TweenEngine& t, SceneObject& o, Sprite&) {
         t.move(o, {2, -3, 0}, 1).relative();
       },
       [](SceneObject& o, Sprite&) { return v4(o.transform().position()); },
       {13, -1, 0, 0}},
      {"local axis",
       [](TweenEngine& t, SceneObject& o, Sprite&) { t.localMoveAxis(o, Axis::Y, 4, 1).relative(); },
       [](SceneObject& o, Sprite&) { return v4(o.transform().localPosition()); },
       {1, 6, 0, 0}},
      {"scale",
       [](TweenEngine& t, SceneObject& o, Sprite&) {
         t.scale(o, {1, 1, 0}, 1).relative();
       },
       [](SceneObject& o, Sprite&) { return v4(o.transform().localScale()); },
       {2, 2, 1, 0}},
      {"jump",
       [](TweenEngine& t, SceneObject& o, Sprite&) {
         // Both hops are over at the end and add nothing to y, so the row shows the offset alone:
         // x 1 + 3 = 4, y still 2.
         t.localJump(o, {3, 0, 0}, 2, 2, 1).relative();
       },
       [](SceneObject& o, Sprite&) { return v4(o.transform().localPosition()); },
       {4, 2, 0, 0}},
      {"colour",
       [](TweenEngine& t, SceneObject&, Sprite& s) {
         t.color(s, {-0.5f, 0, 0, -1}, 1).relative();
       },
       [](SceneObject&, Sprite& s) { return v4(s.color); },
       {0.5f, 1, 1, 0}},
      // Relative rotation turns by the angle as given, not the short way.
      {"rotation",
       [](TweenEngine& t, SceneObject& o, Sprite&) {
         // 30 + 270 = 300 in raw angles. The short way to the same direction would be -90 and end
         // at -60 raw, which a normalized reading could not tell from 300.
         t.localRotate(o, {0, 0, 270}, 1).relative();
       },
       [](SceneObject& o, Sprite&) { return v4(o.transform().rawLocalEulerAngles()); },
       {0, 0, 300, 0}},
  };
  for (const Row& row : rows) {
    TweenEngine t;
    auto& p = engine.createObject("P");
    p.transform().setLocalPosition({10, 0, 0});
    auto& o = engine.createObject("O", &p);
    o.transform().setLocalPosition({1, 2, 0});
    o.transform().setLocalEulerAngles({0, 0, 30});
    auto* s = o.add<Sprite>();
    row.make(t, o, *s);
    t.update(0.5f);
    t.update(0.5f);
    expectNear(row.read(o, *s), row.atEnd, row.what);
  }
}

TEST_F(TweenTest, RelativeOffsetAppliesToTheStartAfterTheDelay) {
  tweens.localMoveAxis(child, Axis::X, 2, 1).relative().delay(1);
  run(0.5f);
  child.transform().setLocalPosition({4, 2, 0});
  // The first half second ends the delay, and then the start is read as 4, so the end is 4 + 2 =
  // 6. An offset added at creation would have ended at 1 + 2 = 3.
  run(2);
  EXPECT_FLOAT_EQ(child.transform().localPosition().x, 6);
}

// --- Rotation ---------------------------------------------------------------------

TEST_F(TweenTest, RotationToAnAngleTakesTheShortestWay) {
  struct Row {
    float from, to, atHalf;
    const char* why;
  };
  // The turn is the difference folded to the nearer side: from 350 to 10 it is +20 rather than
  // -340, so half way is 360, the same as 0. From 20 to 740 the end folds to 20 and nothing turns.
  const Row rows[] = {
      {350, 10, 0, "up across 360"},
      {10, 350, 0, "down across 0"},
      {-30, 30, 0, "a negative start is read normalized (330)"},
      {0, 90, 45, "plain quarter turn"},
      {270, 0, 315, "0 is reached going up from 270"},
      {20, 740, 20, "an end beyond 360 is the same angle (20)"},
  };
  for (const Row& row : rows) {
    // The turner has no parent, so its world and local angles agree and both kinds of rotation can
    // share the expected values.
    for (bool world : {false, true}) {
      TweenEngine t;
      auto& o = engine.createObject("Turner");
      o.transform().setLocalEulerAngles({0, 0, row.from});
      if (world)
        t.rotate(o, {0, 0, row.to}, 1).ease(Ease::Linear);
      else
        t.localRotate(o, {0, 0, row.to}, 1).ease(Ease::Linear);
      t.update(0.5f);
      const float half = world ? o.transform().eulerAngles().z : o.transform().localEulerAngles().z;
      // remainder folds the difference into -180 to 180 before comparing. Without it, 359.9999 and
      // 0 would count as almost a full turn apart although they are the same direction.
      EXPECT_NEAR(std::remainder(half - row.atHalf, 360.0f), 0.0f, 1e-3f) << row.why << (world ? " (world)" : "");
      t.update(0.5f);
      const float end = world ? o.transform().eulerAngles().z : o.transform().localEulerAngles().z;
      EXPECT_NEAR(std::remainder(end - row.to, 360.0f), 0.0f, 1e-3f) << row.why << (world ? " (world)" : "");
    }
  }
}

TEST_F(TweenTest, WorldRotationAllowsForTheParent) {
  parent.transform().setLocalEulerAngles({0, 0, 30});
  // The end is a world angle, so what reaches the child is that angle less the parent's: 90 - 30 =
  // 60 local.
  tweens.rotate(child, {0, 0, 90}, 1);
  run(1);
  EXPECT_NEAR(child.transform().eulerAngles().z, 90, 1e-3f);
  EXPECT_NEAR(child.transform().localEulerAngles().z, 60, 1e-3f);
}

TEST_F(TweenTest, RotationByAnAngleTurnsTheFullWay) {
  child.transform().setLocalEulerAngles({0, 0, 10});
  tweens.rotateBy(child, {0, 0, 360}, 1).ease(Ease::Linear);
  run(0.5f);
  EXPECT_NEAR(child.transform().localEulerAngles().z, 190, kEps) << "half a turn, not standing still";
  run(0.5f);
  // The raw angle keeps the plain sum 10 + 360 = 370, while the normalized reading below folds it
  // back to 10.
  EXPECT_NEAR(child.transform().rawLocalEulerAngles().z, 370, kEps);
  EXPECT_NEAR(child.transform().localEulerAngles().z, 10, kEps) << "a full turn lands where it began";
}

TEST_F(TweenTest, RotationByAnAngleAddsToRawAngles) {
  // The start of 400 must be used as it is: 400 - 360 = 40 half way and 400 - 720 = -320 at the
  // end. Folding it to 40 first would give -320 half way and -680 at the end.
  child.transform().setLocalEulerAngles({0, 0, 400});
  tweens.rotateBy(child, {0, 0, -720}, 1).ease(Ease::Linear);
  run(0.5f);
  EXPECT_NEAR(child.transform().rawLocalEulerAngles().z, 40, kEps);
  run(0.5f);
  EXPECT_NEAR(child.transform().rawLocalEulerAngles().z, -320, kEps);
}

// --- Shake --------------------------------------------------------------------------

TEST_F(TweenTest, ShakeStaysWithinStrengthAndEndsWhereItStarted) {
  const Vec3 start = child.transform().position();
  const Vec3 strength{0.5f, 0.2f, 0};
  int done = 0;
  tweens.shakePosition(child, 1.0f, strength, 20, 90).onComplete([&] { ++done; });
  Vec3 most{};
  // 99 steps of 0.01 s stop at 0.99 s, just before the end, so these samples are taken while the
  // shake runs. The step of 0.02 s after the loop then passes the end.
  for (int i = 0; i < 99; ++i) {
    tweens.update(0.01f);
    const Vec3 d = child.transform().position() - start;
    EXPECT_LE(std::fabs(d.x), strength.x + kEps) << "frame " << i;
    EXPECT_LE(std::fabs(d.y), strength.y + kEps) << "frame " << i;
    EXPECT_EQ(d.z, 0.0f) << "frame " << i;
    // Keeps the largest offset seen on each axis, because the upper limits alone would also be met
    // by a target that never moved.
    most = {std::fmax(most.x, std::fabs(d.x)), std::fmax(most.y, std::fabs(d.y)), 0};
  }
  EXPECT_GT(most.x, 0.25f * strength.x) << "it visibly shakes";
  EXPECT_GT(most.y, 0.25f * strength.y);
  tweens.update(0.02f);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(child.transform().position(), start) << "exactly back at the start";
}

TEST_F(TweenTest, ShakeFadesOutTowardsTheEnd) {
  const Vec3 start = child.transform().position();
  tweens.shakePosition(child, 1.0f, {1, 1, 1}, 10, 90, true).ease(Ease::Linear);
  run(0.75f);
  // Step i ends at 0.75 + 0.0125 * (i + 1) s, so i = 4 is at 0.8125 s, the first sample past 80 %
  // of the duration. The last, i = 19, is at 1 s.
  for (int i = 0; i < 20; ++i) {
    tweens.update(0.0125f);
    const Vec3 d = child.transform().position() - start;
    // From 80 % on the runs lie between points faded to at most 20 %.
    if (i >= 4) {
      EXPECT_LE(std::fabs(d.x), 0.2f + kEps) << i;
      EXPECT_LE(std::fabs(d.y), 0.2f + kEps) << i;
      EXPECT_LE(std::fabs(d.z), 0.2f + kEps) << i;
    }
  }
}

TEST_F(TweenTest, ShakeDrawsFromTheGivenGeneratorAndRepeatsWithItsSeed) {
  // Builds an engine, a generator and an object for one run, so that two runs differ in nothing
  // but the seed. The number of draws goes out through the pointer and the path comes back as the
  // result.
  auto shakePath = [&](std::uint64_t seed, int* draws) {
    TweenEngine t;
    Random rng(seed);
    // The lambda refers to the local rng and must not be called after this function returns; t,
    // which holds it, is local to the same call.
    t.setRandom([&] {
      ++*draws;
      return rng.uniform();
    });
    auto& o = engine.createObject("Shaker");
    t.shakePosition(o, 0.5f, {1, 1, 0}, 10, 45);
    std::vector<Vec3> path;
    for (int i = 0; i < 10; ++i) {
      t.update(0.05f);
      path.push_back(o.transform().position());
    }
    return path;
  };
  int drawsA = 0, drawsB = 0, drawsC = 0;
  const auto a = shakePath(42, &drawsA);
  const auto b = shakePath(42, &drawsB);
  const auto c = shakePath(43, &drawsC);
  // Without this check the runs could agree simply because the given generator was never asked.
  EXPECT_GT(drawsA, 0);
  EXPECT_EQ(drawsA, drawsB);
  // The points are compared exactly, so a repeated seed must give the same numbers, used in the
  // same order, in every frame.
  EXPECT_EQ(a, b) << "same seed, same shake";
  EXPECT_NE(a, c) << "another seed, another shake";
}

TEST_F(TweenTest, ShakeWithoutAGeneratorStillWorks) {
  const Vec3 start = child.transform().position();
  // setRandom is not called on this engine, and the arguments after the strength are left to their
  // defaults.
  tweens.shakePosition(child, 0.5f, {1, 1, 0});
  tweens.update(0.1f);
  EXPECT_NE(child.transform().position(), start);
  tweens.update(0.5f);
  EXPECT_EQ(child.transform().position(), start);
}

TEST_F(TweenTest, LoopedShakeReturnsToTheStartAfterEveryPass) {
  const Vec3 start = child.transform().position();
  tweens.shakePosition(child, 0.5f, {1, 1, 0}).loops(3);
  for (int pass = 0; pass < 3; ++pass) {
    // A pass is two slices of 0.25 s: after the first the child is in mid-shake, after the second
    // it is on the boundary between passes, where it must be home again.
    run(0.25f);
    EXPECT_NE(child.transform().position(), start) << pass;
    run(0.25f);
    expectNear(child.transform().position(), start, "pass " + std::to_string(pass));
  }
  EXPECT_EQ(tweens.activeCount(), 0u);
  // Back-and-forth makes no difference to a shake: it still ends where it began.
  tweens.shakePosition(child, 0.5f, {1, 1, 0}).loops(2, LoopType::BackAndForth);
  // 0.75 s is the middle of the second pass, so the child is away from its start. The last slice
  // ends that pass at 1 s.
  run(0.75f);
  EXPECT_NE(child.transform().position(), start);
  run(0.25f);
  EXPECT_EQ(child.transform().position(), start);
}

// --- Jump ----------------------------------------------------------------------------

TEST_F(TweenTest, JumpPeaksHalfwayThroughEachHopAndLandsOnTheEnd) {
  child.transform().setLocalPosition({0, 1, 0});
  // Two hops in 2 s give 1 s for each hop. The base line runs from (0, 1, 0) to (4, 3, 2), so at
  // 0.5 s it is at (1, 1.5, 0.5) and the top of the first hop adds the height of 2 to y.
  tweens.localJump(child, {4, 3, 2}, 2, 2, 2).ease(Ease::Linear);
  struct Sample {
    float atTime;
    Vec3 want;
    const char* why;
  };
  const Sample samples[] = {
      {0.5f, {1, 1.5f + 2, 0.5f}, "apex of the first hop"},
      {1.0f, {2, 2, 1}, "between the hops: on the base line"},
      {1.5f, {3, 2.5f + 2, 1.5f}, "apex of the second hop"},
      {2.0f, {4, 3, 2}, "landed on the end"},
  };
  float now = 0;
  for (const Sample& s : samples) {
    // run takes a length of time, not a moment, so it gets the gap since the previous sample: 0.5
    // s, or two slices.
    run(s.atTime - now);
    now = s.atTime;
    expectNear(child.transform().localPosition(), s.want, s.why);
  }
  EXPECT_EQ(child.transform().localPosition(), (Vec3{4, 3, 2}));
}

TEST_F(TweenTest, JumpHopsKeepTheirTimingUnderAnEasing) {
  child.transform().setLocalPosition({0, 0, 0});
  tweens.localJump(child, {4, 0, 0}, 1, 1, 1);  // out-quad for x, the hop by the clock
  // Out-quad makes x 4 * 0.75 = 3 at half time, while y is at its full height of 1. An arc that
  // followed the eased progress would already be coming down here.
  tweens.update(0.5f);
  expectNear(child.transform().localPosition(), {3, 1, 0});
}

// --- Lifetime -----------------------------------------------------------------------

TEST_F(TweenTest, TweenDiesWithItsTargetWithoutItsCallback) {
  auto& doomed = engine.createObject("Doomed");
  auto& other = engine.createObject("Other");
  int doomedDone = 0, otherDone = 0;
  Tween t = engine.tweens().localMoveAxis(doomed, Axis::X, 5, 0.2f).onComplete([&] { ++doomedDone; });
  engine.tweens().localMoveAxis(other, Axis::X, 5, 0.2f).onComplete([&] { ++otherDone; });
  engine.step(0.1f);
  engine.destroy(doomed);
  engine.step(0.05f);  // destroyed at the end of this frame
  EXPECT_FALSE(t.alive());
  EXPECT_EQ(engine.tweens().activeCount(), 1u);
  // Together the steps make 0.25 s, past the 0.2 s of both tweens, so the doomed tween would have
  // called back by now if it had outlived its target.
  engine.step(0.1f);
  EXPECT_EQ(doomedDone, 0);
  EXPECT_EQ(otherDone, 1);
}

TEST_F(TweenTest, ColourTweenDiesWithItsComponentNotWithTheTransform) {
  int colourDone = 0, moveDone = 0;
  tweens.color(*sprite, {0, 0, 0, 1}, 1).onComplete([&] { ++colourDone; });
  tweens.localMoveAxis(child, Axis::X, 3, 1).onComplete([&] { ++moveDone; });
  // Removing the sprite takes away the target of the colour tween alone. The move belongs to the
  // transform, which the child still has, so it must run to its end.
  child.remove(sprite);
  run(1);
  EXPECT_EQ(colourDone, 0);
  EXPECT_EQ(moveDone, 1);
}

TEST_F(TweenTest, DropDeadRemovesTweensOfDestroyedTargetsAtOnce) {
  auto& a = engine.createObject("A");
  auto& b = engine.createObject("B");
  engine.tweens().localMove(a, {1, 1, 0}, 1);
  engine.tweens().localMove(b, {1, 1, 0}, 1);
  engine.destroy(a);
  engine.step(0);  // no tween time passes, but the destroy at the end of the frame drops the tween
  EXPECT_EQ(engine.tweens().activeCount(), 1u);
}

TEST_F(TweenTest, PauseAllStopsTheTransformTweensOfThatObjectForGood) {
  auto& other = engine.createObject("Other");
  int done = 0;
  Tween move = tweens.localMoveAxis(child, Axis::X, 9, 1).onComplete([&] { ++done; });
  // Still in its delay when pauseAll is called at 0.25 s. A tween that has not started yet must be
  // ended as well, or the child would begin to turn later.
  Tween turn = tweens.rotateBy(child, {0, 0, 90}, 1).delay(0.5f).onComplete([&] { ++done; });
  Tween tint = tweens.color(*sprite, {0, 0, 0, 1}, 1).onComplete([&] { ++done; });
  Tween elsewhere = tweens.localMoveAxis(other, Axis::X, 9, 1).onComplete([&] { ++done; });
  tweens.update(0.25f);
  const Vec3 held = child.transform().localPosition();
  // Ends the tweens on this object's transform rather than suspending them: their handles go dead
  // and their callbacks never run.
  tweens.pauseAll(child);
  EXPECT_FALSE(move.alive());
  EXPECT_FALSE(turn.alive());
  EXPECT_TRUE(tint.alive()) << "colour tweens belong to the sprite";
  EXPECT_TRUE(elsewhere.alive());
  run(2);
  EXPECT_EQ(child.transform().localPosition(), held);
  EXPECT_EQ(child.transform().rawLocalEulerAngles().z, 0.0f);
  EXPECT_EQ(done, 2) << "only the colour and the other object's tween complete";
}

TEST_F(TweenTest, PointingAgainAndAgainKeepsOneBob) {
  // The hint pointer's pattern: pause everything, then a new endless bob, every frame.
  for (int i = 0; i < 500; ++i) {
    tweens.pauseAll(child);
    child.transform().setPosition({0, 0, 0});
    tweens.move(child, {1, 0, 0}, 0.5f).loops(-1);
    tweens.update(0.016f);
  }
  EXPECT_EQ(tweens.activeCount(), 1u);
  // One step is 0.016 / 0.5 = 0.032 of the duration, and out-quad turns that into 1 - 0.968 *
  // 0.968 = 0.063. Two steps from the same start would already give 0.124, above the limit.
  EXPECT_LT(child.transform().position().x, 0.1f) << "each call restarts the bob from the start";
}

TEST_F(TweenTest, KillRemovesATweenWithoutItsCallback) {
  int done = 0;
  Tween t = tweens.localMoveAxis(child, Axis::X, 5, 1).onComplete([&] { ++done; });
  tweens.update(0.5f);
  // Remembered to show that a kill leaves the target where it is, neither going back to the start
  // nor jumping to the end.
  const float x = child.transform().localPosition().x;
  t.kill();
  EXPECT_FALSE(t.alive());
  run(1);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(child.transform().localPosition().x, x);
  t.kill();  // a second kill does nothing
  EXPECT_EQ(tweens.activeCount(), 0u);
}

TEST_F(TweenTest, HandlesOfEndedTweensIgnoreSetters) {
  // A default handle refers to no tween. Its setters must still return something to chain on, so
  // that callers need not check alive first.
  Tween none;
  EXPECT_FALSE(none.alive());
  none.delay(1).loops(3).ease(Ease::Linear).relative().onComplete([] {});
  none.kill();

  Tween first = tweens.localMoveAxis(child, Axis::X, 5, 0);
  tweens.update(0.1f);
  EXPECT_FALSE(first.alive());
  // The freed slot is reused; the old handle must not reach the new tween.
  int done = 0;
  Tween second = tweens.localMoveAxis(child, Axis::Y, 7, 1).onComplete([&] { ++done; });
  // If these reached the second tween, the delay of 5 s and the endless loop would keep it from
  // completing within the one second below.
  first.delay(5).loops(-1).onComplete([] { FAIL() << "an ended handle replaced a live callback"; });
  first.kill();
  EXPECT_TRUE(second.alive());
  run(1);
  EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, ZeroDurationCompletesOnTheNextUpdate) {
  int done = 0;
  tweens.localMoveAxis(child, Axis::X, 4, 0).onComplete([&] { ++done; });
  // Even with no duration, creating the tween writes nothing; the end value waits for the next
  // update.
  EXPECT_EQ(child.transform().localPosition().x, 1.0f);
  tweens.update(0.016f);
  EXPECT_EQ(child.transform().localPosition().x, 4.0f);
  EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, ZeroDurationEvenCountBackAndForthEndsAtStart) {
  tweens.localMoveAxis(child, Axis::X, 4, 0).loops(2, LoopType::BackAndForth);
  // Both passes of zero length fit into this one update, there to 4 and back to 1, so the even
  // count decides where the child stays.
  tweens.update(0.016f);
  EXPECT_EQ(child.transform().localPosition().x, 1.0f);
}

TEST_F(TweenTest, BadNumbersDoNotPoisonTheTarget) {
  const float nan = std::nanf("");
  auto& other = engine.createObject("Other");
  int done = 0;
  // One bad component spoils the whole move: y and z have the usable end 0, but the child must
  // stay at (1, 2, 0) instead of moving on those axes alone. The callback still runs.
  tweens.localMove(child, {nan, 0, 0}, 1).onComplete([&] { ++done; });       // holds where it is
  tweens.localMoveAxis(other, Axis::Y, 5, nan).onComplete([&] { ++done; });  // ends at once
  // A NaN added to a tween's clock would stay there, and comparing it with the duration would
  // never be true, so the first tween could not complete in the run below.
  tweens.update(nan);
  EXPECT_TRUE(isFinite(child.transform().localPosition()));
  run(1);
  EXPECT_EQ(done, 2);
  EXPECT_EQ(child.transform().localPosition(), (Vec3{1, 2, 0}));
  EXPECT_EQ(other.transform().localPosition(), (Vec3{0, 5, 0}));
}

// --- Callbacks and the pass ------------------------------------------------------------

TEST_F(TweenTest, CallbacksOfOneFrameRunInCreationOrder) {
  std::vector<std::string> order;
  auto& a = engine.createObject("A");
  auto& b = engine.createObject("B");
  auto& c = engine.createObject("C");
  // Short tweens between them leave earlier, so the pool closes gaps before the long ones end.
  tweens.localMoveAxis(c, Axis::X, 1, 0.5f).onComplete([&] { order.push_back("c-short"); });
  tweens.localMoveAxis(a, Axis::X, 1, 1).onComplete([&] { order.push_back("a"); });
  tweens.localMoveAxis(b, Axis::Y, 1, 0.5f).onComplete([&] { order.push_back("b-short"); });
  Tween killed = tweens.localMoveAxis(b, Axis::Z, 1, 1).onComplete([&] { order.push_back("killed"); });
  tweens.localMoveAxis(b, Axis::X, 1, 1).onComplete([&] { order.push_back("b"); });
  tweens.localMoveAxis(c, Axis::Y, 1, 1).onComplete([&] { order.push_back("c"); });
  // 0.25 s of delay and 0.75 s of movement end it together with the one-second tweens. Created
  // last, it must also call back last, although it started moving later than they did.
  tweens.localMoveAxis(a, Axis::Y, 1, 0.75f).delay(0.25f).onComplete([&] { order.push_back("a-delayed"); });
  tweens.update(0.5f);
  // Leaves one more gap between a and b in the pool, which must neither call back nor disturb the
  // order of the remaining callbacks.
  killed.kill();
  EXPECT_EQ(order, (std::vector<std::string>{"c-short", "b-short"}));
  tweens.update(0.5f);
  EXPECT_EQ(order, (std::vector<std::string>{"c-short", "b-short", "a", "b", "c", "a-delayed"}));
}

TEST_F(TweenTest, TweensMadeInACallbackStartOnTheNextFrame) {
  std::vector<std::string> order;
  auto& o = engine.createObject("O");
  tweens.localMoveAxis(o, Axis::X, 1, 0.5f).onComplete([&] {
    order.push_back("first");
    // With no duration this one would complete at once if the running pass also visited tweens
    // added during it, so it shows whether the pass stops at those it began with.
    tweens.localMoveAxis(o, Axis::Y, 3, 0).onComplete([&] { order.push_back("made in callback"); });
    tweens.localMoveAxis(o, Axis::Z, 3, 1).ease(Ease::Linear);
  });
  // It writes z as well, but ends in the first update, so the z tween made in the callback has the
  // axis to itself afterwards.
  tweens.localMoveAxis(o, Axis::Z, 0, 0.5f).onComplete([&] { order.push_back("second"); });
  tweens.update(0.5f);
  EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(o.transform().localPosition().y, 0.0f) << "not advanced in the frame it was made";
  tweens.update(0.5f);
  EXPECT_EQ(order, (std::vector<std::string>{"first", "second", "made in callback"}));
  // Half a second of a one-second move to 3 gives 1.5; counting the frame of its creation too
  // would give 3.
  EXPECT_FLOAT_EQ(o.transform().localPosition().z, 1.5f) << "one frame of movement, not two";
}

TEST_F(TweenTest, CallbacksMayReshapeThePoolMidPass) {
  auto& o = engine.createObject("O");
  auto& victim = engine.createObject("Victim");
  std::vector<std::string> order;
  // Declared before the first tween, because that tween's callback refers to it. It gets its value
  // further down, before update can run the callback.
  Tween later;
  tweens.localMoveAxis(o, Axis::X, 1, 0.5f).onComplete([&] {
    order.push_back("grow");
    // Enough new tweens to move the pool's storage.
    for (int i = 0; i < 2000; ++i) tweens.localMoveAxis(o, Axis::Y, 1, 10);
    // Both this tween and the victim's are due in the same pass and come after the running
    // callback, so ending them here must still keep theirs from being called.
    later.kill();
    tweens.pauseAll(victim);
  });
  later = tweens.localMoveAxis(o, Axis::Z, 1, 0.5f).onComplete([&] { order.push_back("killed"); });
  tweens.localMoveAxis(victim, Axis::X, 1, 0.5f).onComplete([&] { order.push_back("paused"); });
  tweens.localMoveAxis(o, Axis::Z, 2, 0.5f).onComplete([&] {
    order.push_back("clear");
    // Empties the pool while the pass is going on. The 2000 new tweens go, and so does the last
    // one, which was also due now but must not call back.
    tweens.clear();
  });
  tweens.localMoveAxis(o, Axis::X, 1, 0.5f).onComplete([&] { order.push_back("after clear"); });
  tweens.update(0.5f);
  EXPECT_EQ(order, (std::vector<std::string>{"grow", "clear"}));
  EXPECT_EQ(tweens.activeCount(), 0u);
  // Another update over the emptied pool shows that the pass left it usable and that nothing comes
  // back.
  tweens.update(0.5f);
  EXPECT_EQ(tweens.activeCount(), 0u);
}

TEST_F(TweenTest, ACallbackSeesItsOwnTweenEnded) {
  Tween self;
  bool aliveInside = true;
  // self is captured by reference and assigned when the chain returns, which is before the update
  // that runs the callback, so the callback asks about its own tween.
  self = tweens.localMoveAxis(child, Axis::X, 2, 0.1f).onComplete([&] { aliveInside = self.alive(); });
  tweens.update(0.2f);
  EXPECT_FALSE(aliveInside);
}

TEST_F(TweenTest, AThrowingCallbackDoesNotStopTheOthers) {
  int done = 0;
  // The exception must be caught inside update. If it came out, it would end the test here and the
  // callback of the next tween would be lost.
  tweens.localMoveAxis(child, Axis::X, 2, 0.1f).onComplete([] { throw std::runtime_error("boom"); });
  tweens.localMoveAxis(child, Axis::Y, 2, 0.1f).onComplete([&] { ++done; });
  tweens.localMoveAxis(child, Axis::Z, 2, 1);
  tweens.update(0.2f);
  EXPECT_EQ(done, 1);
  tweens.update(0.2f);
  // Two updates make 0.4 s of the one-second move: 2 * (1 - 0.6 * 0.6) = 1.28. A step lost in the
  // frame with the exception would leave z at 0.72.
  EXPECT_NEAR(child.transform().localPosition().z, 2 * applyEase(Ease::OutQuad, 0.4f), kEps);
}

// --- Time -------------------------------------------------------------------------------

TEST_F(TweenTest, TimeScaleZeroStandsTweensStill) {
  auto& o = engine.createObject("O");
  int done = 0;
  engine.tweens().localMoveAxis(o, Axis::X, 10, 1).delay(0.5f).onComplete([&] { ++done; });
  // Has no duration, so it needs just one step of tween time; at scale zero even that does not
  // come, and the target stays put.
  engine.tweens().localMoveAxis(o, Axis::Y, 10, 0).onComplete([&] { ++done; });
  engine.setTimeScale(0);
  // Five seconds of frames would be enough for both tweens at normal speed, but at scale zero they
  // amount to no time at all.
  for (int i = 0; i < 50; ++i) engine.step(0.1f);
  EXPECT_EQ(o.transform().localPosition(), (Vec3{0, 0, 0}));
  EXPECT_EQ(done, 0);
  engine.setTimeScale(0.5f);
  engine.step(1.0f);  // 0.5 s of tween time: the delay ends, the zero-length tween completes
  EXPECT_EQ(o.transform().localPosition(), (Vec3{0, 10, 0}));
  // 2 s at half speed is 1 s of tween time, exactly the x move that is left once the delay has
  // ended.
  engine.step(2.0f);
  EXPECT_EQ(o.transform().localPosition(), (Vec3{10, 10, 0}));
  EXPECT_EQ(done, 2);
}

}  // namespace
}  // namespace fizz::test
