// The packing machine's three cycles and the truck's arrival.
#include "packing/HandleOn.h"
#include "packing/MachineMiniGame.h"
#include "packing/packing_support.h"
#include "engine/collider.h"

namespace fizz::test {
namespace {

// Drives the packing station through pulls of the handle and checks positions, colliders, sounds
// and hints at set moments of a cycle. PackingRun tests start with the station open and repaired,
// so a tap on the handle starts a cycle; PackingHandle tests start before that and set up the
// repair gate themselves. The tests step time by hand, so their waits add up: a pull takes about
// 13.2 seconds, and the next one has to come after it.
class PackingRun : public PackingTest {
 protected:
  // The base set-up comes first and the station is opened before the repair, so each PackingRun
  // test begins past the repair gate.
  void SetUp() override {
    PackingTest::SetUp();
    openStation();
    repair();
  }
  Vec3 handleLocal() { return need(kHandle).transform().localPosition(); }
  float setX(int s) { return pos(kSets[s]).x; }
};

TEST_F(PackingRun, ThreePullsCarryEachSetToThePackingPlaceIntoItsBox) {
  const char* const waiting[] = {"Packing Place/Back", "Packing Place/Box 2", "Packing Place/Box 3"};
  const float packedX[] = {2.76f, 2.778f, 2.80f};
  const float underArm[] = {-0.25f, -0.23f, -0.22f};
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE("cycle " + std::to_string(k));
    expectHint(packing::kOnHandle);
    EXPECT_NEAR(setX(k), underArm[k], 1e-3) << "the set stands under the arm";
    EXPECT_TRUE(need(waiting[k]).activeSelf()) << "an empty box waits";
    sounds();
    tapHint(kHandle);
    float clock = 1.0f / 60;  // the tap's release frame
    auto at = [&](float t) {  // seconds since the press
      // Times are absolute, so a wait is the difference to the last one: at(2.49f) after at(0.55f)
      // runs 1.94 seconds. Calls must go forward in time, and the first one leaves out the frame
      // the tap has used.
      seconds(t - clock);
      clock = t;
    };
    EXPECT_TRUE(has(soundLog(), "machine_hum play"));
    expectCollider(kHandle, false, "during the cycle");
    at(0.55f);
    EXPECT_NEAR(handleLocal().x, HandleOn::kPulled.x, 1e-4);
    EXPECT_NEAR(handleLocal().y, HandleOn::kPulled.y, 1e-4);
    at(2.49f);  // each step ends a frame or so after its nominal time
    EXPECT_NEAR(pos("Packing Arm").y, HandleOn::kArmDown, 2e-3) << "the arm is down over the set";
    at(4.5f);
    EXPECT_NEAR(pos(kSets[k]).y, 0.87f, 2e-3) << "lifted (the rack stands at y 0)";
    EXPECT_NEAR(pos("Packing Arm").y, HandleOn::kArmUp, 2e-3);
    at(8.5f);  // carried, set down
    EXPECT_NEAR(setX(k), packedX[k], 2e-3);
    EXPECT_NEAR(pos("Packing Arm").x, HandleOn::kArmPacking, 2e-3);
    EXPECT_NEAR(pos(kSets[k]).y, -1.12f, 3e-3);
    at(8.7f);
    // The box may be gone, hidden or waiting to be destroyed; each of these counts as given way.
    EXPECT_FALSE(find(waiting[k]) && find(waiting[k])->activeInHierarchy() && !find(waiting[k])->pendingDestroy())
        << "the empty box gave way";
    EXPECT_TRUE(need(kBoxes[k]).activeSelf()) << "the set's own box is shown";
    at(12.58f);
    EXPECT_NEAR(pos("Packing Arm").x, HandleOn::kArmHome, 2e-3);
    EXPECT_NEAR(pos("Bottles").x, HandleOn::kRackAfter[k], 2e-3);
    at(12.7f);
    EXPECT_TRUE(has(soundLog(), "machine_hum stop"));
    expectCollider(kHandle, false, "until the handle is back");
    at(13.25f);
    EXPECT_NEAR(handleLocal().x, HandleOn::kRest.x, 1e-4);
    EXPECT_NEAR(handleLocal().y, HandleOn::kRest.y, 1e-4);
    expectCollider(kHandle, true);
  }
  EXPECT_FALSE(hintShown()) << "the third cycle hides the hint";
  // Further pulls only hide the hint.
  const Vec3 rest = handleLocal();
  // A plain tap, as no hint is left to follow. A real pull has the handle fully down after 0.55
  // seconds, so one second is enough to show that nothing moved.
  tap(pos(kHandle));
  seconds(1);
  EXPECT_NEAR(handleLocal().x, rest.x, 1e-5);
}

TEST_F(PackingRun, AfterTheThirdCycleTheRackJumpsTheCameraPansAndTheTruckArrivesWithItsWheelsStopped) {
  for (int k = 0; k < 2; ++k) {
    tapHint(kHandle);
    // With the tap's release frame this is about 13.22 seconds, by when the hint is back on the
    // handle for the next tapHint.
    seconds(13.2f);
  }
  tapHint(kHandle);
  seconds(13.1f);
  EXPECT_NEAR(pos("Bottles").x, 24.87f, 1e-3);
  seconds(1.0f);
  EXPECT_NEAR(pos("Bottles").x, HandleOn::kLoadingRackX, 1e-4) << "at once, one second after the cycle";
  const float bay[] = {12.23f, 9.188f, 6.16f};
  for (int s = 0; s < 3; ++s) EXPECT_NEAR(setX(s), bay[s], 2e-3) << kSets[s];
  sounds();
  seconds(2.05f);
  EXPECT_NEAR(pos("Main Camera").x, HandleOn::kLoadingCameraX, 1e-3);
  seconds(0.1f);
  EXPECT_TRUE(has(soundLog(), "engine play"));
  for (int s = 0; s < 3; ++s) expectCollider(kSets[s], false, "not while the truck drives in");
  EXPECT_TRUE(need(std::string(kCar) + "/Tire").get<AnimationPlayer>()->enabled());
  seconds(3.0f);
  EXPECT_NEAR(need(kCar).transform().localPosition().x, HandleOn::kTruckX, 1e-4);
  EXPECT_TRUE(has(soundLog(), "engine stop"));
  for (const char* tire : {"/Tire", "/Tire (1)"})
    EXPECT_FALSE(need(std::string(kCar) + tire).get<AnimationPlayer>()->enabled()) << tire;
  for (int s = 0; s < 3; ++s) expectCollider(kSets[s], true, "ready for the truck");
  expectUnderHint(kSets[0]);  // the loading starts with the first set
}

class PackingHandle : public PackingTest {};

TEST_F(PackingHandle, BeforeTheRepairGateAPullOnlyHidesTheHint) {
  openStation();
  // With the collider off the tap would not reach the handle, and the test would pass without
  // touching the gate.
  need(kHandle).get<Collider>()->setEnabled(true);  // a scene might start with it open
  const Vec3 rest = need(kHandle).transform().localPosition();
  tap(pos(kHandle));
  EXPECT_FALSE(hintShown());
  seconds(3);
  EXPECT_NEAR(need(kHandle).transform().localPosition().y, rest.y, 1e-5);
  EXPECT_NEAR(pos("Packing Arm").y, HandleOn::kArmUp, 1e-5);
}

TEST_F(PackingHandle, ALaterVisitFindsTheRepairGateSetAndAnOpenHandlePullsAtOnce) {
  MachineMiniGame::screwTightened = true;  // repaired on a visit before
  openStation();
  need(kHandle).get<Collider>()->setEnabled(true);
  tap(pos(kHandle));
  // 2.47 plus the tap's release frame of 1/60 is about 2.49, the moment at which the full run also
  // finds the arm down.
  seconds(2.47f);
  EXPECT_NEAR(pos("Packing Arm").y, HandleOn::kArmDown, 2e-3) << "the first cycle runs";
}

}  // namespace
}  // namespace fizz::test

namespace fizz::test {
namespace {

// Something to poke during a packing run: the fans and the machine tick,
// and the run keeps its timing (the next pull after 13 s).
TEST_F(PackingRun, DuringARunTheFansAndTheMachineAnswerAndTheRunKeepsItsTime) {
  tapHint(kHandle);
  seconds(2.0f);
  sounds();
  tap(pos("Packing Machine/Fan 1"));
  EXPECT_TRUE(has(soundLog(), "tick once")) << "the fan ticks";
  seconds(0.5f);
  sounds();
  tap({-1.1f, 0.6f});  // the housing under the fans, clear of the arm
  EXPECT_TRUE(has(soundLog(), "tick once")) << "the machine ticks";
  // Takes off the 2.5 seconds already run and four more frames, leaving about 10.63, so the check
  // falls near 13.2 seconds after the pull. Had the pokes held up the run, the hint would not be
  // back yet.
  seconds(13.2f - 2.0f - 0.5f - 4.0f / 60);
  expectHint(packing::kOnHandle, "the next pull comes on time");
}

}  // namespace
}  // namespace fizz::test
