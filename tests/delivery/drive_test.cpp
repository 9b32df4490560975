// The "Delivery" drive: the camera's follow (the frame-time factor, the
// start past x -9.42), the arrival on x 2.12 with wheels, doors, engine and
// the button in one frame, the button's way to the shop, and the drive
// left by the back key and played again.
#include "delivery/CameraFollow.h"
#include "delivery/delivery_support.h"
#include "engine/animation.h"
#include "engine/sound.h"

namespace fizz::test {
namespace {

class DriveTest : public DeliveryTest {
 protected:
  void openDrive() {
    load("Delivery");
    sounds();  // drop the menu's and the load's sound calls
  }
  SceneObject& car() { return need("Car"); }
  float carX() { return car().transform().position().x; }
  Vec3 camera() { return need("Main Camera").transform().position(); }
  AnimationPlayer& player(const std::string& path) { return *need(path).get<AnimationPlayer>(); }
  // Stops the drive clip so that a test can place the truck itself.
  void holdTruckAt(float x) {
    player("Car").setEnabled(false);
    car().transform().setPosition({x, car().transform().position().y, 0});
  }
  bool engineStopped() {
    for (auto& s : sounds())
      if (s.clip == "engine" && s.action == "stop") return true;
    return false;
  }
  // Frames of 1/60 s until the truck stands on its last key; the frame count.
  int driveToTheShop() {
    for (int n = 1; n <= 60 * 12; ++n) {
      frames(1);
      if (carX() == CameraFollow::kArrival) return n;
    }
    return -1;
  }
};

TEST_F(DriveTest, TheSceneStartsWithTheEnginePlayingAndTheButtonHidden) {
  openDrive();
  frames(1);
  EXPECT_TRUE(need("Car/Engine Sound").get<SoundSource>()->isPlaying());
  EXPECT_FALSE(need("Nexts Button").activeSelf());
  EXPECT_TRUE(player("Car/Tire").enabled());
  EXPECT_TRUE(player("Car/Tire (1)").enabled());
  EXPECT_FALSE(player("Car/Back Door").enabled());
  EXPECT_FALSE(player("Car/Front Door").enabled());
}

TEST_F(DriveTest, AFrameOfOneSecondOrMoreSnapsTheCameraOntoTheTruck) {
  for (float dt : {1.0f, 2.5f}) {
    SCOPED_TRACE(dt);
    openDrive();
    frames(1);
    const float y = camera().y;
    holdTruckAt(-4.0f);
    frames(1, dt);
    EXPECT_EQ(camera().x, -4.0f) << "the factor is clamped to 1: no overshoot";
    EXPECT_EQ(camera().y, y);
    EXPECT_EQ(camera().z, -10.0f);
  }
}

TEST_F(DriveTest, TheCameraStartsToMoveInTheFrameTheTruckPassesMinus942) {
  openDrive();
  frames(1);
  const Vec3 start = camera();
  holdTruckAt(-9.42f);
  frames(30);
  EXPECT_EQ(camera().x, start.x) << "at -9.42 the camera stays where the scene put it";
  holdTruckAt(-9.41f);
  const float dt = 1.0f / 60.0f;
  frames(1, dt);
  EXPECT_NEAR(camera().x, start.x + (-9.41f - start.x) * dt, 1e-5);
}

TEST_F(DriveTest, TheCameraTrailsTheTruckAndSettlesOnItsLastPlace) {
  openDrive();
  const float startX = camera().x;
  frames(60);  // 1 s: the truck is still left of -9.42
  ASSERT_LE(carX(), CameraFollow::kFollowFrom);
  EXPECT_EQ(camera().x, startX);
  frames(180);
  EXPECT_GT(camera().x, startX);
  EXPECT_LT(camera().x, carX()) << "it trails the truck";
  ASSERT_GT(driveToTheShop(), 0);
  seconds(8);
  EXPECT_NEAR(camera().x, 2.12f, 0.01f);
}

TEST_F(DriveTest, AtArrivalWheelsStopDoorsOpenEngineStopsAndTheButtonShowsInOneFrame) {
  openDrive();
  for (int n = 0; n < 60 * 12 && carX() != CameraFollow::kArrival; ++n) {
    frames(1);
    if (carX() == CameraFollow::kArrival) break;
    ASSERT_TRUE(player("Car/Tire").enabled()) << "before arrival, at x " << carX();
    ASSERT_FALSE(player("Car/Back Door").enabled());
    ASSERT_FALSE(need("Nexts Button").activeSelf());
  }
  ASSERT_EQ(carX(), CameraFollow::kArrival) << "the drive clip ends exactly on 2.12";
  EXPECT_FALSE(player("Car/Tire").enabled());
  EXPECT_FALSE(player("Car/Tire (1)").enabled());
  EXPECT_TRUE(player("Car/Back Door").enabled());
  EXPECT_TRUE(player("Car/Front Door").enabled());
  EXPECT_TRUE(need("Nexts Button").activeSelf());
  EXPECT_TRUE(engineStopped());

  // Standing there, the arrival runs again every frame and changes nothing:
  // the doors go on opening instead of starting over.
  const float doorTime = player("Car/Back Door").time();
  frames(10);
  EXPECT_GT(player("Car/Back Door").time(), doorTime);
  EXPECT_FALSE(engineStopped()) << "stopped once";
}

TEST_F(DriveTest, TheButtonShowsTheKeptRackAndGoesToTheShopThroughTheLoadingScreen) {
  carryRack();
  openDrive();
  ASSERT_GT(driveToTheShop(), 0);
  frames(1);
  SceneObject& rack = need("Bottles");
  ASSERT_FALSE(rack.activeSelf());
  tap(at(need("Nexts Button")));
  EXPECT_TRUE(rack.activeSelf());
  bool loading = false;
  for (int n = 0; n < 400 && e().sceneName() != "DeliverySubScene"; ++n) {
    frames(1);
    loading |= e().sceneName() == "LoadingScene";
  }
  EXPECT_TRUE(loading);
  EXPECT_EQ(e().sceneName(), "DeliverySubScene");
}

TEST_F(DriveTest, LeftByTheBackKeyMidwayTheNextDriveArrivesAgain) {
  for (float leaveAfter : {0.5f, 4.0f, 9.0f}) {
    SCOPED_TRACE(leaveAfter);
    openDrive();
    seconds(leaveAfter);
    e().input().backKey();
    frames(1);
    ASSERT_EQ(e().sceneName(), "LevelSelection");
    openDrive();
    EXPECT_GT(driveToTheShop(), 0);
    frames(1);
    EXPECT_TRUE(need("Nexts Button").activeSelf());
  }
}

}  // namespace
}  // namespace fizz::test
