// Opening and closing the policy page.
#include "ads/PrivacyPolicy.h"

#include "ads/MobAdsNetwork.h"
#include "engine/object.h"

namespace fizz {

// Switches between the policy page and the listed buttons: opening hides the buttons, shows the
// script's own object and covers the banner, and closing reverses all three, turning on each
// listed button that still exists, even one that was inactive before.
void PrivacyPolicy::describe(ClassBuilder<PrivacyPolicy>& c) {
  c.field("arrayOfButtonsToHide", &PrivacyPolicy::arrayOfButtonsToHide);
  c.method("OnEnablePolicy", &PrivacyPolicy::OnEnablePolicy);
  c.method("OnDisablePolicy", &PrivacyPolicy::OnDisablePolicy);
}

void PrivacyPolicy::OnEnablePolicy() {
  for (auto& b : arrayOfButtonsToHide)
    if (SceneObject* o = b.get()) o->setActive(false);
  object().setActive(true);
  MobAdsNetwork::coverBanner(*this, true);
}

void PrivacyPolicy::OnDisablePolicy() {
  for (auto& b : arrayOfButtonsToHide)
    if (SceneObject* o = b.get()) o->setActive(true);
  object().setActive(false);
  MobAdsNetwork::coverBanner(*this, false);
}

}  // namespace fizz
