// "ads": {"cmd":"ads"} replies the status; "set" configures the network,
// "close" presses a shown ad's close button, "testPanel" shows the ad test
// panel of the main menu, "gate" passes or cancels an open parent gate (tests).
// Configuration is checked key by key; nothing is
// applied from a request with a fault.
#include "automation/ads_command.h"

#include <cmath>
#include <cstdlib>

#include "ads/MobAdsNetwork.h"
#include "ads/ParentGate.h"
#include "automation/driver.h"
#include "platform/engine.h"

namespace fizz {

using nlohmann::json;

bool adsConfigFromJson(const json& j, AdNetworkConfig& c, std::string& error) {
  if (!j.is_object()) {
    error = "\"set\" must be an object";
    return false;
  }
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& k = it.key();
    const json& v = it.value();
    auto number = [&](float& out) {
      if (!v.is_number() || !std::isfinite(v.get<double>())) {
        error = "\"" + k + "\" must be a number";
        return false;
      }
      out = v.get<float>();
      return true;
    };
    auto flag = [&](bool& out) {
      if (!v.is_boolean()) {
        error = "\"" + k + "\" must be true or false";
        return false;
      }
      out = v.get<bool>();
      return true;
    };
    bool ok;
    if (k == "fillRate")
      ok = number(c.fillRate);
    else if (k == "loadSeconds")
      ok = number(c.loadSeconds);
    else if (k == "initSeconds")
      ok = number(c.initSeconds);
    else if (k == "closeAfterSeconds")
      ok = number(c.closeAfterSeconds);
    else if (k == "offline")
      ok = flag(c.offline);
    else if (k == "failToShow")
      ok = flag(c.failToShow);
    else if (k == "rewardAfterClose")
      ok = flag(c.rewardAfterClose);
    else if (k == "failNext") {
      ok = v.is_number_integer() && v.get<long long>() >= 0 && v.get<long long>() <= 1000000;
      if (ok)
        c.failNext = v.get<int>();
      else
        error = "\"failNext\" must be a whole number from 0 to 1000000";
    } else if (k == "noFillMessage") {
      ok = v.is_string() && v.get<std::string>().size() <= 200;
      if (ok)
        c.noFillMessage = v.get<std::string>();
      else
        error = "\"noFillMessage\" must be a text of at most 200 characters";
    } else {
      error = "unknown ads setting \"" + k + "\"";
      ok = false;
    }
    if (!ok) return false;
  }
  return true;
}

bool parseAdsOption(const std::string& text, AdNetworkConfig& config, std::string& error) {
  json j = json::object();
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t comma = text.find(',', start);
    const std::string part = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    start = comma == std::string::npos ? text.size() + 1 : comma + 1;
    if (part.empty()) continue;
    const std::size_t eq = part.find('=');
    const std::string key = part.substr(0, eq);
    if (eq == std::string::npos) {
      j[key] = true;  // a flag standing alone
      continue;
    }
    const std::string value = part.substr(eq + 1);
    if (value == "true" || value == "false") {
      j[key] = value == "true";
    } else if (key == "noFillMessage") {
      j[key] = value;
    } else {
      char* end = nullptr;
      const double d = std::strtod(value.c_str(), &end);
      if (value.empty() || !end || *end) {
        error = "\"" + key + "\" takes a number, not \"" + value + "\"";
        return false;
      }
      if (key == "failNext" && d == std::floor(d))
        j[key] = static_cast<long long>(d);
      else
        j[key] = d;
    }
  }
  return adsConfigFromJson(j, config, error);
}

json adsStatus(Engine& engine) {
  AdNetwork& net = AdNetwork::of(engine);
  const AdNetworkConfig c = net.config();
  json requests = json::array();
  for (const AdRequestRecord& r : net.requests())
    requests.push_back({{"kind", adKindName(r.kind)},
                        {"unit", r.unit},
                        {"keywords", r.request.keywords},
                        {"extras", r.request.extras}});
  json facade = nullptr;
  if (MobAdsNetwork* m = MobAdsNetwork::instance.get())
    facade = {{"initialized", m->initialized},
              {"initializing", m->initializing()},
              {"interstitialCounter", m->interstitialCounter},
              {"interstitialLoaded", MobAdsNetwork::interstitial && MobAdsNetwork::interstitial->IsLoaded()},
              {"rewardedLoaded", MobAdsNetwork::rewardedAd && MobAdsNetwork::rewardedAd->IsLoaded()}};
  return {{"config",
           {{"fillRate", c.fillRate},
            {"loadSeconds", c.loadSeconds},
            {"initSeconds", c.initSeconds},
            {"closeAfterSeconds", c.closeAfterSeconds},
            {"failNext", c.failNext},
            {"offline", c.offline},
            {"failToShow", c.failToShow},
            {"rewardAfterClose", c.rewardAfterClose},
            {"noFillMessage", c.noFillMessage}}},
          {"showing", net.showing()},
          {"unit", net.showingUnit()},
          {"closeReady", net.closeReady()},
          {"banner", net.bannerShown()},
          {"initializations", net.initializations()},
          {"mediationConsent", net.mediationConsentSet() ? json(net.mediationConsent()) : json(nullptr)},
          {"soundPaused", net.soundPaused()},
          {"requests", requests},
          {"gateOpen", ParentGate::instance && ParentGate::instance->isOpen()},
          {"facade", facade}};
}

void addAdsCommand(Driver& driver) {
  Engine& e = driver.engine();
  driver.addCommand("ads", [&e](const json& r) {
    for (auto it = r.begin(); it != r.end(); ++it)
      if (it.key() != "cmd" && it.key() != "set" && it.key() != "close" && it.key() != "testPanel" &&
          it.key() != "gate")
        throw CommandError{"unknown key \"" + it.key() + "\" (set, close, testPanel, gate)"};
    AdNetwork& net = AdNetwork::of(e);
    if (r.contains("set")) {
      AdNetworkConfig c = net.config();
      std::string error;
      if (!adsConfigFromJson(r["set"], c, error)) throw CommandError{error};
      if (std::string problems = fixAdNetworkConfig(c); !problems.empty()) throw CommandError{problems};
      net.configure(c);
    }
    if (r.value("close", false) && !net.close())
      throw CommandError{net.showing().empty() ? "no ad is shown" : "the close button does not work yet"};
    if (r.contains("testPanel")) {
      if (!r["testPanel"].is_boolean()) throw CommandError{"\"testPanel\" must be true or false"};
      SceneObject* panel = e.findPath("Ads Test Panel");
      if (!panel) throw CommandError{"this scene has no \"Ads Test Panel\""};
      panel->setActive(r["testPanel"].get<bool>());
    }
    if (r.contains("gate")) {
      // Passes or cancels an open parent gate as a grown-up would: for tests only.
      ParentGate* g = ParentGate::instance.get();
      const json& v = r["gate"];
      if (!v.is_string() || (v != "pass" && v != "cancel"))
        throw CommandError{"\"gate\" must be \"pass\" or \"cancel\""};
      if (!g || !g->isOpen()) throw CommandError{"no parent gate is open"};
      if (v == "pass")
        g->passForTests();
      else
        g->cancelForTests();
    }
    return adsStatus(e);
  });
}

}  // namespace fizz
