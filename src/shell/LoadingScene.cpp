// The loading screen's frame: fill, the 80 % interstitial check, the scene
// request one frame after the bar is full, and the label. Assumes the scene
// holds a ScreenFader; without one the request still goes out (with a warning).
#include "shell/LoadingScene.h"

#include <cstdio>

#include "ads/MobAdsNetwork.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "shell/GameManager.h"
#include "shell/ScreenFader.h"

namespace fizz {

// Shows a filling bar between two scenes. Any script calls the static LoadScene(), which leaves
// the target in SceneNumber and requests the loading scene; the instance living there counts fill_
// up in frame() and, once full, goToNextScene() reads SceneNumber back. The interstitial depends
// on GameManager's adStatusCheck and selectionButton, which Navigation sets earlier.
FIZZ_REGISTER_SCRIPT(LoadingScene);

namespace {
// The position is the scene number that callers pass as a literal, such as 1 for "LevelSelection"
// or 7 for "DeliverySubScene", so reordering entries redirects those buttons.
constexpr const char* kSceneNames[LoadingScene::kSceneCount] = {"Main Menu", "LevelSelection",  "Processing",
                                                                "Labeling",  "bottleFilling",   "Packing",
                                                                "Delivery",  "DeliverySubScene"};
constexpr double kAdPercent = 80;  // the interstitial is asked for once the fill reaches this
}  // namespace

int LoadingScene::SceneNumber = 0;

const char* LoadingScene::sceneName(int n) { return n >= 0 && n < kSceneCount ? kSceneNames[n] : nullptr; }

void LoadingScene::describe(ClassBuilder<LoadingScene>& c) {
  c.field("LoadingBar", &LoadingScene::LoadingBar);
  c.field("percentageText", &LoadingScene::percentageText);
  c.field("LoadingTime", &LoadingScene::LoadingTime);
  c.field("barFilled", &LoadingScene::barFilled);
  c.method("goToNextScene", &LoadingScene::goToNextScene);
  c.state("SceneNumber", &LoadingScene::SceneNumber);
}

void LoadingScene::LoadScene(int sceneNumber) {
  SceneNumber = sceneNumber;
  fizz::engine().load({"LoadingScene", {}, SceneRequest::When::EndOfNextFrame});
}

void LoadingScene::goToNextScene() {
  Log::debug(".....................Loading The Desired Scene.....................");
  if (const char* name = sceneName(SceneNumber)) engine().load({name, {}, SceneRequest::When::EndOfNextFrame});
}

void LoadingScene::start() {
  if (UiImage* bar = LoadingBar.get()) bar->setFillAmount(0);
  fill_ = 0;
  barFilled = false;
  // Replaces whatever rate the field held: at 0.6 per second the bar passes 80 % after about 1.33
  // s and is full after about 1.67 s.
  LoadingTime = 0.6f;
}

void LoadingScene::frame() {
  UiImage* bar = LoadingBar.get();
  if (!bar) {
    Log::warnOnce("LoadingScene.LoadingBar", "LoadingScene on \"" + object().path() + "\" has no LoadingBar");
    return;
  }
  GameManager& gm = GameManager::Instance();
  // Someone else set the bar (the driver, a test): take its value.
  if (static_cast<float>(fill_) != bar->fillAmount()) fill_ = bar->fillAmount();

  if (fill_ < 1) {
    fill_ += static_cast<double>(LoadingTime) * engine().time().deltaTime;
    fill_ = fill_ < 0 ? 0 : (fill_ > 1 ? 1 : fill_);
    bar->setFillAmount(static_cast<float>(fill_));
    if (fill_ * 100 >= kAdPercent && gm.adStatusCheck) {
      gm.adStatusCheck = false;
      const char* line = gm.selectionButton == 1   ? "interstitial one"
                         : gm.selectionButton == 3 ? "interstitial two"
                         : gm.selectionButton == 5 ? "interstitial three"
                                                   : nullptr;
      if (line) {
        Log::debug(line);
        if (MobAdsNetwork* ads = MobAdsNetwork::instance.get()) ads->ShowInterstitial();
      }
    }
  } else if (!barFilled) {
    barFilled = true;
    if (ScreenFader* fader = ScreenFader::instance.get())
      fader->sceneLoaded(+1);
    else
      Log::warnOnce("LoadingScene.fader", "the loading screen has no ScreenFader to fade out");
    goToNextScene();
    gm.adStatusCheck = false;
  }

  if (UiText* label = percentageText.get()) {
    char number[32];
    std::snprintf(number, sizeof number, "%.0f", fill_ * 100);
    // Written into the label's own storage: no string is made each frame.
    label->text.assign(gm.adStatusCheck ? "Loading Ad: " : "Loading: ");
    label->text += number;
    label->text += '%';
  }
}

}  // namespace fizz
