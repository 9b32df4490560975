// The main menu's start handler. "ConsentSet" is written only when absent: a
// player's stored decline is kept across starts.
#include "ads/MainScript.h"

#include "ads/MobAdsNetwork.h"
#include "engine/engine.h"
#include "engine/settings.h"

namespace fizz {

void MainScript::describe(ClassBuilder<MainScript>& c) { c.field("privacyPanel", &MainScript::privacyPanel); }

void MainScript::start() {
  Settings& s = engine().settings();
  if (!s.hasKey("ConsentSet")) s.setInt("ConsentSet", 1);
  MobAdsNetwork* ads = MobAdsNetwork::instance.get();
  if (s.getInt("PrivacyPanelShownOnce") == 1) {
    if (SceneObject* p = privacyPanel.get()) p->setActive(false);
    if (ads && !ads->initialized) ads->InitializeAds();
  } else {
    if (SceneObject* p = privacyPanel.get()) p->setActive(true);
    if (ads && ads->initialized) ads->HideBanner();
  }
}

}  // namespace fizz
