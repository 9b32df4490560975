// Every script class of the ads subsystem, registered by name.
#include "ads/register.h"

#include "ads/MobAdsNetwork.h"

namespace fizz {
void registerAdsScripts(ScriptRegistry& r) { r.add<MobAdsNetwork>(); }
}  // namespace fizz
