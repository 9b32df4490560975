// Every script class of the ads subsystem, registered by name.
#include "ads/register.h"

#include "ads/AdsCallingScript.h"
#include "ads/ConcentAndPolicy.h"
#include "ads/ExitPopUp.h"
#include "ads/MainScript.h"
#include "ads/MobAdsNetwork.h"
#include "ads/ParentGate.h"
#include "ads/PrivacyPolicy.h"
#include "ads/RateUsScript.h"

namespace fizz {
void registerAdsScripts(ScriptRegistry& r) {
  r.add<MobAdsNetwork>();
  r.add<MainScript>();
  r.add<ConcentAndPolicy>();
  r.add<PrivacyPolicy>();
  r.add<RateUsScript>();
  r.add<ExitPopUp>();
  r.add<AdsCallingScript>();
  r.add<ParentGate>();
}
}  // namespace fizz
