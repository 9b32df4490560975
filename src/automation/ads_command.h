// The driver's "ads" command and the --ads option: configure the ad network
// stand-in (fill rate, load time, failures), read what it has received and
// shows, close a shown ad, show the hidden ad test panel.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "backends/ads/ad_network.h"

namespace fizz {

class Driver;
class Engine;

// Registers "ads" on a driver (docs/driver.md).
void addAdsCommand(Driver& driver);
// The "ads" operation (automation/actions.h): exactly one of
// {"set":{K:V}}, {"close":true}, {"testPanel":B}, {"gate":"pass"|"cancel"}
// beside "op". "" when done, else what is wrong (nothing changed then).
std::string applyAdsOp(Engine& engine, const nlohmann::json& op);
// Applies the keys of a JSON object to a configuration; false with the
// first unknown key or wrong value named.
bool adsConfigFromJson(const nlohmann::json& j, AdNetworkConfig& config, std::string& error);
// Parses --ads: comma-separated key=value (the JSON keys; the flags
// offline, failToShow and rewardAfterClose take 0, 1, false or true, and
// stand alone for true).
bool parseAdsOption(const std::string& text, AdNetworkConfig& config, std::string& error);
// What the network and the facade are doing, as the command replies it.
nlohmann::json adsStatus(Engine& engine);

}  // namespace fizz
