// The consent and privacy buttons. The facade is registered by the main
// menu's own facade object before any button can be pressed.
#include "ads/ConcentAndPolicy.h"

#include "ads/MobAdsNetwork.h"
#include "ads/ParentGate.h"
#include "engine/engine.h"
#include "engine/settings.h"

namespace fizz {

void ConcentAndPolicy::describe(ClassBuilder<ConcentAndPolicy>& c) {
  c.field("consentPanel", &ConcentAndPolicy::consentPanel);
  c.field("privacyPanel", &ConcentAndPolicy::privacyPanel);
  c.method("Accept", &ConcentAndPolicy::Accept);
  c.method("Decline", &ConcentAndPolicy::Decline);
  c.method("ShowPrivacy", &ConcentAndPolicy::ShowPrivacy);
  c.method("PrivacyOkay", &ConcentAndPolicy::PrivacyOkay);
}

void ConcentAndPolicy::Accept() {
  engine().settings().setInt("ConsentSet", 1);
  if (SceneObject* p = consentPanel.get()) p->setActive(false);
  answered();
}

// The answer applies at once, also to ads already loaded under the other one.
void ConcentAndPolicy::answered() {
  if (MobAdsNetwork* ads = MobAdsNetwork::instance.get()) {
    ads->InitializeAds();
    ads->ConsentChanged();
  }
}

void ConcentAndPolicy::Decline() {
  engine().settings().setInt("ConsentSet", 0);
  if (SceneObject* p = consentPanel.get()) p->setActive(false);
  answered();
}

// Opened again from the menu, the panel changes answers about ads: a
// grown-up passes the gate first.
void ConcentAndPolicy::ShowPrivacy() {
  Handle<ConcentAndPolicy> self = this;
  ParentGate::ask([self] {
    if (ConcentAndPolicy* c = self.get()) c->openPrivacy();
  });
}

void ConcentAndPolicy::openPrivacy() {
  if (SceneObject* p = privacyPanel.get()) p->setActive(true);
  if (MobAdsNetwork* ads = MobAdsNetwork::instance.get()) ads->HideBanner();
}

void ConcentAndPolicy::PrivacyOkay() {
  if (SceneObject* p = privacyPanel.get()) p->setActive(false);
  engine().settings().setInt("PrivacyPanelShownOnce", 1);
  MobAdsNetwork* ads = MobAdsNetwork::instance.get();
  if (!ads) return;
  if (ads->initialized)
    ads->showBanner();
  else
    ads->InitializeAds();
}

}  // namespace fizz
