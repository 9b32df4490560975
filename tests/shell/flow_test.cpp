// Station flow: the level selection's buttons and locks in a fresh process,
// the completion buttons through the loading screen, the kept rack, the back
// key and a restart of the process.
#include <gtest/gtest.h>

#include "engine/camera.h"
#include "shell/GameManager.h"
#include "shell/Indicator.h"
#include "shell/LoadingScene.h"
#include "shell/NextScene.h"
#include "shell/states.h"
#include "shell_support.h"

namespace fizz::test {
namespace {

const char* const kLocks[] = {"Canvas/Labeling Lock", "Canvas/Filling Lock", "Canvas/Packing Lock",
                              "Canvas/Delivery Lock"};

class ShellFlow : public ShellTest {
 protected:
  void openLevelSelection() {
    load("LevelSelection");
    frames(1);
    sounds();
  }
  // Whether a load of `scene` was made: it is current, or the engine reported
  // why it could not build it (another station's scene still being built).
  bool requested(const std::string& scene) {
    if (e().sceneName() == scene) return true;
    for (auto& l : logLines())
      if (l.rfind("scene \"" + scene + "\"", 0) == 0) return true;
    return false;
  }
  // The drive's completion button, shown once the truck stands at the shop.
  Vec2 nextsButton() {
    for (int i = 0; i < 60 * 12 && !need("Nexts Button").activeSelf(); ++i) frames(1);
    return at("Nexts Button");
  }
  bool clickPlayed() {
    for (auto& s : sounds())
      if (s.source == "Navigation/Click" && s.clip == "click" && s.action == "play") return true;
    return false;
  }
};

TEST_F(ShellFlow, FreshProcessShowsFourLocksAndOpensOnlyProcessing) {
  openLevelSelection();
  for (const char* lock : kLocks) EXPECT_TRUE(need(lock).activeInHierarchy()) << lock;
  for (const char* button :
       {"Canvas/Labeling Button", "Canvas/Filling Button", "Canvas/Packing Button", "Canvas/Delivery Button"}) {
    click(button);
    frames(2);
    EXPECT_EQ(e().sceneName(), "LevelSelection") << button;
    EXPECT_FALSE(clickPlayed()) << button << ": a locked button plays no sound";
  }
  logLines();
  click("Canvas/Processing Button");
  EXPECT_TRUE(clickPlayed());
  frames(1);
  EXPECT_TRUE(requested("Processing"));
}

TEST_F(ShellFlow, StationButtonsRecordTheirNumberOnlyWhereTheyShould) {
  // Locked, except "Processing", which is always open.
  struct Case {
    const char* button;
    int num;  // the scene's number for the button
    bool arms;
  } cases[] = {
      {"Canvas/Processing Button", 1, true}, {"Canvas/Labeling Button", 2, false},
      {"Canvas/Filling Button", 3, true},                                          // locked, yet records
      {"Canvas/Packing Button", 4, false},   {"Canvas/Delivery Button", 5, true},  // locked, yet records
  };
  for (const Case& c : cases) {
    ScriptRegistry::instance().resetAllState();
    openLevelSelection();
    GameManager::Instance().selectionButton = 99;
    click(c.button);
    EXPECT_EQ(GameManager::Instance().adStatusCheck, c.arms) << c.button;
    EXPECT_EQ(GameManager::Instance().selectionButton, c.arms ? c.num : 99) << c.button;
  }
}

TEST_F(ShellFlow, OpenStationsLoadDirectlyWithTheirClick) {
  struct Case {
    const char* button;
    bool* flag;
    const char* scene;
  } cases[] = {
      {"Canvas/Labeling Button", &states::labelling1, "Labeling"},
      {"Canvas/Filling Button", &states::bottlefilling1, "bottleFilling"},
      {"Canvas/Packing Button", &states::packing1, "Packing"},
      {"Canvas/Delivery Button", &states::delivery1, "Delivery"},
  };
  for (const Case& c : cases) {
    ScriptRegistry::instance().resetAllState();
    *c.flag = true;
    openLevelSelection();
    click(c.button);
    EXPECT_TRUE(clickPlayed()) << c.button;
    EXPECT_EQ(e().sceneName(), c.scene) << "loaded at the end of the click's frame, no loading screen";
  }
}

TEST_F(ShellFlow, EachCompletionButtonUnlocksAndReturnsThroughTheLoadingScreen) {
  struct Case {
    const char* scene;
    const char* button;
    bool* flag;  // nullptr: unlocks nothing
    const char* target;
  } cases[] = {
      {"Labeling", "Next Button", &states::bottlefilling1, "LevelSelection"},
      {"bottleFilling", "Next Button", &states::packing1, "LevelSelection"},
      {"Packing", "Next Button", &states::delivery1, "LevelSelection"},
      {"Delivery", "Nexts Button", nullptr, "DeliverySubScene"},
      {"DeliverySubScene", "next", nullptr, "LevelSelection"},
      {"DeliverySubScene", "home", nullptr, "Main Menu"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.scene) + " / " + c.button);
    ScriptRegistry::instance().resetAllState();
    load(c.scene);
    frames(1);
    need(c.button).setActive(true);  // a built station shows it only at its end
    tap(at(c.button));
    if (c.flag) {
      EXPECT_TRUE(*c.flag);
    }
    EXPECT_EQ(states::labelling1 + states::bottlefilling1 + states::packing1 + states::delivery1, c.flag ? 1 : 0);
    EXPECT_GT(runUntil("LoadingScene", 3), 0);
    EXPECT_GT(runUntil(c.target, 200), 0);
  }
}

TEST_F(ShellFlow, ProcessingCompletionHidesTheHintAndUnlocksLabeling) {
  loadJson(R"({"objects": [
    {"prefab": "scenes/prefabs/shell_camera.json"},
    {"prefab": "scenes/prefabs/shell_hint.json"},
    {"name": "Done", "position": [1, 1], "components": [
      {"type": "CircleCollider", "radius": 0.8}, {"script": "NextSceneLabelling"}]}]})");
  frames(1);
  Indicator::pointTheHint({0, 0}, 0, {0, 1});
  press({1, 1});
  EXPECT_TRUE(states::labelling1);
  EXPECT_FALSE(need("Hint").activeSelf());
  EXPECT_FALSE(Indicator::last.pointed);
  release();
  EXPECT_EQ(e().sceneName(), "LoadingScene") << "requested asynchronously in the press's frame";
  EXPECT_GT(runUntil("LevelSelection", 200), 0);
  frames(1);
  EXPECT_FALSE(need("Canvas/Labeling Lock").activeSelf());
  for (const char* lock : {"Canvas/Filling Lock", "Canvas/Packing Lock", "Canvas/Delivery Lock"})
    EXPECT_TRUE(need(lock).activeSelf()) << lock;
}

TEST_F(ShellFlow, UnlockedLocksStayHiddenOnEveryLaterVisitAndARestartLocksAllAgain) {
  states::labelling1 = states::bottlefilling1 = states::packing1 = states::delivery1 = true;
  for (int visit = 0; visit < 2; ++visit) {
    openLevelSelection();
    for (const char* lock : kLocks) EXPECT_FALSE(need(lock).activeSelf()) << lock << " visit " << visit;
  }
  e().resetProcess();
  EXPECT_FALSE(states::labelling1 || states::bottlefilling1 || states::packing1 || states::delivery1);
  openLevelSelection();
  for (const char* lock : kLocks) EXPECT_TRUE(need(lock).activeSelf()) << lock;
  click("Canvas/Labeling Button");
  frames(2);
  EXPECT_EQ(e().sceneName(), "LevelSelection");
}

TEST_F(ShellFlow, PlayButtonLoadsTheLevelSelectionDirectly) {
  load("Main Menu");
  frames(1);
  sounds();
  click("Canvas/Play Button");
  EXPECT_TRUE(clickPlayed());
  EXPECT_EQ(e().sceneName(), "LevelSelection");
}

TEST_F(ShellFlow, MenuScreensFixTheAspectAndTurnMultiTouchOff) {
  for (const char* scene : {"Main Menu", "LevelSelection"}) {
    e().input().setMultiTouch(true);
    load(scene);
    e().mainCamera()->aspect = 2;
    frames(1);
    EXPECT_FLOAT_EQ(e().mainCamera()->aspect, 1.5f) << scene;
    EXPECT_FALSE(e().input().multiTouch()) << scene;
  }
}

TEST_F(ShellFlow, BackKeyLoadsItsTargetDirectly) {
  struct Case {
    const char* scene;
    const char* target;
  } cases[] = {
      {"LevelSelection", "Main Menu"}, {"Labeling", "LevelSelection"}, {"bottleFilling", "LevelSelection"},
      {"Packing", "LevelSelection"},   {"Delivery", "LevelSelection"}, {"DeliverySubScene", "LevelSelection"},
  };
  for (const Case& c : cases) {
    load(c.scene);
    frames(1);
    e().input().backKey();
    frames(1);
    EXPECT_EQ(e().sceneName(), c.target) << c.scene << ": no loading screen in between";
    EXPECT_FALSE(states::labelling1 || states::bottlefilling1 || states::packing1 || states::delivery1);
  }
  // The main menu's back key opens nothing yet.
  load("Main Menu");
  frames(1);
  e().input().backKey();
  frames(2);
  EXPECT_EQ(e().sceneName(), "Main Menu");
}

// A "Labeling" run with its rack: the completion keeps it, the menus hide it,
// the drive's completion shows it again.
TEST_F(ShellFlow, LabelingCompletionKeepsTheRackForTheRestOfTheTrip) {
  loadJson(R"({"objects": [
    {"prefab": "scenes/prefabs/shell_camera.json"},
    {"name": "Bottles", "children": [{"name": "BottleSet1"}]},
    {"name": "Done", "position": [2, 0], "components": [
      {"type": "CircleCollider", "radius": 0.8}, {"script": "NextScene", "fields": {"bottles": "Bottles"}}]}]})");
  frames(1);
  tap({2, 0});
  SceneObject* rack = &need("Bottles");
  EXPECT_EQ(NextScene::bottlesDuplicate.get(), rack);
  EXPECT_TRUE(states::bottlefilling1);
  ASSERT_GT(runUntil("LevelSelection"), 0);
  ASSERT_EQ(NextScene::bottlesDuplicate.get(), rack) << "survives the loads";
  frames(1);
  EXPECT_FALSE(rack->activeSelf()) << "the level selection hides it";

  load("Delivery");
  frames(1);
  tap(nextsButton());
  EXPECT_TRUE(rack->activeSelf()) << "shown before the shop loads";
  ASSERT_GT(runUntil("DeliverySubScene"), 0);
  EXPECT_EQ(NextScene::bottlesDuplicate.get(), rack);
}

TEST_F(ShellFlow, DriveCompletionWithoutAKeptRackStillReachesTheShop) {
  load("Delivery");
  frames(1);
  tap(nextsButton());
  EXPECT_EQ(LoadingScene::SceneNumber, 7);
  EXPECT_GT(runUntil("DeliverySubScene"), 0);
}

// The "Delivery" button's number arms the interstitial even while locked;
// the next loading screen, here after "Labeling", shows it.
TEST_F(ShellFlow, LockedDeliveryButtonArmsTheNextLoadingScreensInterstitial) {
  load("Main Menu");  // brings the ad facade
  frames(1);
  auto ad = installInterstitial();
  states::labelling1 = true;
  openLevelSelection();
  click("Canvas/Delivery Button");
  EXPECT_EQ(e().sceneName(), "LevelSelection");
  click("Canvas/Labeling Button");
  ASSERT_EQ(e().sceneName(), "Labeling");
  frames(1);
  logLines();
  need("Next Button").setActive(true);  // as the station's last run does
  tap(at("Next Button"));
  ASSERT_GT(runUntil("LevelSelection"), 0);
  EXPECT_EQ(count(logLines(), "interstitial three"), 1);
  EXPECT_EQ(ad->shown, 1);
}

// The placeholders make the whole trip walkable by tapping where the hint
// points: menu, every station after "Processing" (whose completion is set
// here), the drive, the shop and home again.
TEST_F(ShellFlow, WholeTripCanBeWalkedFromTheMenuAndBack) {
  load("Main Menu");
  frames(1);
  click("Canvas/Play Button");
  ASSERT_EQ(e().sceneName(), "LevelSelection");
  states::labelling1 = true;  // what "Processing"'s completion button sets
  struct Step {
    const char* button;
    const char* station;
    const char* openLock;  // hidden once the station before is done
  } steps[] = {
      {"Canvas/Labeling Button", "Labeling", "Canvas/Labeling Lock"},
      {"Canvas/Filling Button", "bottleFilling", "Canvas/Filling Lock"},
      {"Canvas/Packing Button", "Packing", "Canvas/Packing Lock"},
  };
  for (const Step& s : steps) {
    frames(1);
    EXPECT_FALSE(need(s.openLock).activeSelf()) << s.station;
    click(s.button);
    ASSERT_EQ(e().sceneName(), s.station);
    frames(1);
    ASSERT_TRUE(Indicator::last.pointed);
    if (SceneObject* done = find("Next Button"); done && !done->activeSelf()) {
      done->setActive(true);  // a built station: its completion button, as its last step shows it
      tap(at("Next Button"));
    } else {
      tap(Indicator::last.bob);  // where the hand taps
    }
    ASSERT_GT(runUntil("LevelSelection"), 0) << s.station;
  }
  frames(1);
  EXPECT_FALSE(need("Canvas/Delivery Lock").activeSelf());
  click("Canvas/Delivery Button");
  ASSERT_EQ(e().sceneName(), "Delivery");
  frames(1);
  tap(nextsButton());
  ASSERT_GT(runUntil("DeliverySubScene"), 0);
  frames(1);
  need("home").setActive(true);  // no rack to shelve without the real Labeling: the shop's end
  tap(at("home"));
  ASSERT_GT(runUntil("Main Menu"), 0);
  EXPECT_TRUE(states::labelling1 && states::bottlefilling1 && states::packing1 && states::delivery1);
}

}  // namespace
}  // namespace fizz::test
