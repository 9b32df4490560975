// Truck loading and the doors: the three set drags, the load count, the two
// doors and the completion button.
#include <cmath>

#include "packing/Dra.h"
#include "packing/Drag.h"
#include "packing/drag2.h"
#include "packing/front.h"
#include "packing/packing_support.h"
#include "engine/collider.h"
#include "shell/LoadingScene.h"
#include "shell/states.h"

namespace fizz::test {
namespace {

// The fixture repairs the machine and packs, so each test starts with the truck in and three sets
// ready to drag. A set touching the trigger closes its own static flag, slides for about two
// seconds and is then counted in Drag::counter; the third count arms the doors, and front::a
// counts those until the completion button appears. Sets 0, 1 and 2 answer to Drag::stop,
// Dra::stop and drag2::stop in that order. The steps must run in sequence, since each one opens
// the colliders the next one presses.
class PackingLoading : public PackingTest {
 protected:
  void SetUp() override {
    // The kept rack must exist before the station opens, and the handle that pack() pulls has no
    // live collider until repair() is done.
    PackingTest::SetUp();
    openStation();
    repair();
    pack();
  }
  const std::string kFront = std::string(kCar) + "/Front Door";
  const std::string kBack = std::string(kCar) + "/Back Door";
};

TEST_F(PackingLoading, SetLetGoOffTheTruckJumpsBackWithItsOwnOrders) {
  // Read before the press, which already adds 10 to each sprite's order.
  const std::vector<int> own = orders(1);
  const Vec2 at = pos(kSets[1]);
  press(setGrip(1));
  EXPECT_EQ(orders(1), shifted(own, 10)) << "raised while carried";
  dragWithoutRelease(setGrip(1), setGrip(1) + Vec2{-1.0f, 0.2f}, 10);  // along the dock, below the truck
  EXPECT_NEAR(pos(kSets[1]).x, at.x - 1.0f, 1e-3) << "follows with the grab offset";
  release();
  EXPECT_NEAR(pos(kSets[1]).x, at.x, 1e-4);
  EXPECT_NEAR(pos(kSets[1]).y, at.y, 1e-4);
  EXPECT_EQ(orders(1), own);
  EXPECT_FALSE(Dra::stop);
  EXPECT_EQ(Drag::counter, 0);
}

TEST_F(PackingLoading, SetTouchingTheTruckStopsFollowingAndSlidesToItsPlaceTwentyLower) {
  // Also read before the press: a sprite at order 5 goes to 15 when gripped and to -5 at the
  // touch, a net -10.
  const std::vector<int> own = orders(0);
  ASSERT_TRUE(carrySetIntoTruck(0));
  EXPECT_TRUE(Drag::stop);
  EXPECT_FALSE(Dra::stop) << "each set has its own flag";
  EXPECT_EQ(orders(0), shifted(own, -10)) << "+10 at the press, -20 at the touch";
  expectCollider(kSets[0], false);
  expectCollider(kTrigger, false, "one set at a time");
  const Vec2 touchedAt = pos(kSets[0]);
  // The pointer moves on while still down, so a set that was still following would be carried far
  // past the 0.6 allowed below.
  dragWithoutRelease(setGrip(0), {5.5f, -2.0f}, 5);
  release();
  EXPECT_GT(std::hypot(pos(kSets[0]).x - touchedAt.x, pos(kSets[0]).y - touchedAt.y), 0) << "it slides on";
  EXPECT_LT(std::hypot(pos(kSets[0]).x - touchedAt.x, pos(kSets[0]).y - touchedAt.y), 0.6f)
      << "neither following the pointer nor jumping back";
  seconds(2.05f);
  // Local to the rack at x 9.12, so the set ends at world x 9.12 - 7.26 = 1.86.
  EXPECT_NEAR(need(kSets[0]).transform().localPosition().x, -7.26f, 1e-4);
  EXPECT_NEAR(need(kSets[0]).transform().localPosition().y, 0.71f, 1e-4);
  EXPECT_EQ(Drag::counter, 1);
  expectCollider(kTrigger, true, "back for the next set");
  expectCollider(kSets[0], false, "a loaded set cannot be taken again");
  SceneObject* there = under(setGrip(0));
  EXPECT_TRUE(there == nullptr || there->path() != kSets[0]) << "pressing it does nothing";
}

// Loaded in the order 0, 2, 1, so it is the number of loads that arms the doors and not one
// particular set.
TEST_F(PackingLoading, ThirdSetArmsBothDoorsAndPointsAtThemOnce) {
  loadSet(0);
  loadSet(2);
  expectUnderHint(kSets[1]);  // the set still to load
  expectCollider(kFront, false, "not before the third set");
  ASSERT_TRUE(carrySetIntoTruck(1));
  release();
  // 1.9 s and then 0.2 s more bracket the end of the slide at about 2 s: no hint just before it,
  // the hint just after.
  seconds(1.9f);
  EXPECT_FALSE(hintShown()) << "not while the third set slides";
  seconds(0.2f);
  expectHint(packing::kOnDoors);
  EXPECT_EQ(Drag::counter, 0) << "counted afresh";
  expectCollider(kFront, true);
  expectCollider(kBack, true);
  Indicator::last.pointed = false;  // a second pointing would show here
  seconds(2);
  EXPECT_FALSE(hintShown()) << "pointed once";
}

TEST_F(PackingLoading, EachDoorCountsOnceAndBothEndTheStation) {
  for (int s : {0, 1, 2}) loadSet(s);
  frames(1);
  sounds();
  // Either door may lie on top at the hinted spot, so the test asks which one takes the tap and
  // works out the other from it.
  SceneObject* first = under(hintTap());
  ASSERT_NE(first, nullptr);
  tap(hintTap());
  EXPECT_EQ(front::a, 1);
  EXPECT_TRUE(first->get<AnimationPlayer>()->enabled()) << "it swings shut";
  expectCollider(first->path(), false);
  tap(hintTap());  // the same spot again: the hand shows both doors, the other takes it
  SceneObject* second = first->path() == kFront ? &need(kBack) : &need(kFront);
  // The count runs 0, 1, 0, so the 1 seen after the first tap is what shows that this 0 is a
  // finished round.
  EXPECT_EQ(front::a, 0) << "the second door ends it (and the count starts afresh)";
  EXPECT_TRUE(second->get<AnimationPlayer>()->enabled());
  frames(1);
  EXPECT_FALSE(hintShown());
  EXPECT_TRUE(has(soundLog(), "success play"));
  EXPECT_TRUE(need("Celebration").activeSelf());
  EXPECT_TRUE(need("Next Button").activeSelf());
  EXPECT_FALSE(Drag::stop || Dra::stop || drag2::stop) << "the set drags are free again";
  seconds(1);
  EXPECT_TRUE(has(soundLog(), "door_shut play")) << "the doors slam as they close";
}

TEST_F(PackingLoading, TappingOneDoorTwiceCountsOnce) {
  for (int s : {0, 1, 2}) loadSet(s);
  frames(1);
  // The back door alone, twice: its collider is off after the first tap.
  need(kFront).get<Collider>()->setEnabled(false);
  tap(hintTap());
  tap(hintTap());
  // A door counted twice would end the station and put the count back to 0, so exactly 1 rules
  // that out.
  EXPECT_EQ(front::a, 1);
  frames(2);
  EXPECT_FALSE(need("Next Button").activeSelf()) << "both doors are needed";
}

TEST_F(PackingLoading, CompletionButtonUnlocksDeliveryGivesTheOrdersBackAndReturnsToTheLevelSelection) {
  std::vector<int> own[3];
  // Taken before any loading, as the baseline for both the lowered orders and the restored ones.
  for (int s = 0; s < 3; ++s) own[s] = orders(s);
  for (int s : {0, 1, 2}) loadSet(s);
  for (int s = 0; s < 3; ++s) EXPECT_EQ(orders(s), shifted(own[s], -10)) << kSets[s];
  frames(1);
  tap(hintTap());
  tap(hintTap());
  frames(1);
  ASSERT_TRUE(need("Next Button").activeSelf());
  tap(pos("Next Button"));
  EXPECT_TRUE(states::delivery1);
  for (int s = 0; s < 3; ++s) {
    EXPECT_FALSE(need(kSets[s]).activeSelf()) << kSets[s];
    // orders() collects sprites on live objects only, so a hidden set would give an empty list.
    need(kSets[s]).setActive(true);  // to read the live sprites' orders
    EXPECT_EQ(orders(s), own[s]) << kSets[s] << ": back to their own orders";
    need(kSets[s]).setActive(false);
  }
  EXPECT_TRUE(need("Bottles").activeSelf()) << "the rack itself stays shown";
  // The tap records the scene number at once, while the change to the loading scene needs a few
  // frames. The test ends there, before the level selection itself is reached.
  EXPECT_EQ(LoadingScene::SceneNumber, 1);
  frames(3);
  EXPECT_EQ(e().sceneName(), "LoadingScene");
}

}  // namespace
}  // namespace fizz::test
