// "ads": {"cmd":"ads"} replies the status; "set" configures the network,
// "close" presses a shown ad's close button, "click" taps the shown ad
// itself, "testPanel" shows the ad test
// panel of the main menu, "gate" passes or cancels an open parent gate (tests).
// Configuration is checked key by key; nothing is
// applied from a request with a fault. Every change is an "ads" operation
// of the session, so recordings keep it and replays repeat it.
#include "automation/ads_command.h"

#include <cmath>
#include <cstdlib>

#include "ads/MobAdsNetwork.h"
#include "ads/ParentGate.h"
#include "automation/driver.h"
#include "engine/engine.h"

namespace fizz {

using nlohmann::json;

// Turns ad requests, given as JSON or as option text, into changes of the ad network, and reports
// its state. The "ads" command splits a request into single operations and sends them through the
// session; `applyAdsOp` carries out one such operation, and `adsStatus` builds the reply. Both
// ways of configuring end in `adsConfigFromJson`, which writes into `c` key by key and stops at
// the first fault with `error` set. Keys before the fault have then already been written, so a
// caller that must keep the old settings passes a copy.
bool adsConfigFromJson(const json& j, AdNetworkConfig& c, std::string& error) {
  if (!j.is_object()) {
    error = "\"set\" must be an object";
    return false;
  }
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& k = it.key();
    const json& v = it.value();
    // This helper and `flag` write `out` only when the type fits and set `error` otherwise, so the
    // chain below only has to carry `ok`.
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
      // The type test comes first because reading a text as a number would throw. An unsigned
      // value too large for long long turns negative when read and fails the lower limit.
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

// Builds a JSON object from the text and leaves names and ranges to `adsConfigFromJson`. For
// example, "offline,fillRate=0.5,failNext=2" becomes offline true, fillRate 0.5 and failNext 2. A
// key given twice keeps its last value. A fault found while splitting leaves `config` untouched,
// but one found in the final check may leave some keys already set.
bool parseAdsOption(const std::string& text, AdNetworkConfig& config, std::string& error) {
  json j = json::object();
  std::size_t start = 0;
  // After the last part `start` is one past the text's length, which ends the loop. Empty parts,
  // as from an empty text or a comma at the end, are skipped.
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
    // These keys need a JSON boolean later on, so 0 and 1 are turned into one here; for other keys
    // they stay numbers.
    const bool flagKey = key == "offline" || key == "failToShow" || key == "rewardAfterClose";
    if (value == "true" || value == "false") {
      j[key] = value == "true";
    } else if (flagKey) {
      if (value != "0" && value != "1") {
        error = "\"" + key + "\" takes 0 or 1 (or false or true), not \"" + value + "\"";
        return false;
      }
      j[key] = value == "1";
    } else if (key == "noFillMessage") {
      // Kept as text even when it looks like a number, so "404" stays a message. It cannot contain
      // a comma, because the text is split at commas first.
      j[key] = value;
    } else {
      char* end = nullptr;
      const double d = std::strtod(value.c_str(), &end);
      // The whole value must be used up: "5x" stops at the x and is refused. The empty value needs
      // its own test, since there the end pointer already stands at the closing zero.
      if (value.empty() || !end || *end) {
        error = "\"" + key + "\" takes a number, not \"" + value + "\"";
        return false;
      }
      // `adsConfigFromJson` takes only a whole-number type for this key, and strtod gives a
      // double. So "3" and "3.0" become 3, while "2.5" stays a fraction and is refused there.
      if (key == "failNext" && d == std::floor(d))
        j[key] = static_cast<long long>(d);
      else
        j[key] = d;
    }
  }
  return adsConfigFromJson(j, config, error);
}

// Null marks what does not exist, apart from false or zero: "served" for a request that was not
// filled, "mediationConsent" while none is set, and "facade" when there is no live MobAdsNetwork.
json adsStatus(Engine& engine) {
  AdNetwork& net = AdNetwork::of(engine);
  const AdNetworkConfig c = net.config();
  json requests = json::array();
  for (const AdRequestRecord& r : net.requests())
    requests.push_back({{"kind", adKindName(r.kind)},
                        {"unit", r.unit},
                        {"keywords", r.request.keywords},
                        {"extras", r.request.extras},
                        {"childDirected", r.request.tagForChildDirectedTreatment},
                        {"underAgeOfConsent", r.request.tagForUnderAgeOfConsent},
                        {"maxRating", maxAdContentRatingName(r.request.maxAdContentRating)},
                        {"served", r.filled ? json{{"personalised", r.served.personalised},
                                                   {"rating", maxAdContentRatingName(r.served.rating)}}
                                            : json(nullptr)}});
  json facade = nullptr;
  if (MobAdsNetwork* m = MobAdsNetwork::instance.get())
    facade = {{"initialized", m->initialized},
              {"initializing", m->initializing()},
              {"interstitialCounter", m->interstitialCounter},
              {"interstitialLoaded", MobAdsNetwork::interstitial && MobAdsNetwork::interstitial->IsLoaded()},
              {"rewardedLoaded", MobAdsNetwork::rewardedAd && MobAdsNetwork::rewardedAd->IsLoaded()},
              {"bannerCovered", MobAdsNetwork::bannerCovered()}};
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
          {"gateWaitSeconds", ParentGate::lockLeft},
          {"facade", facade}};
}

namespace {
// Each part of an "ads" request is one operation, so a recording keeps it
// and a replay repeats it (the network's settings, a close, the test panel
// and the gate change the game).
json adsOp(const char* key, const json& value) { return {{"op", "ads"}, {key, value}}; }
}  // namespace

std::string applyAdsOp(Engine& e, const json& op) {
  // Exactly two members, "op" and one part, so that one operation makes one change and no second
  // part is silently ignored.
  if (op.size() != 2) return "an ads operation has one of \"set\", \"close\", \"click\", \"testPanel\" or \"gate\"";
  AdNetwork& net = AdNetwork::of(e);
  if (auto it = op.find("set"); it != op.end()) {
    // Works on a copy of the current settings: keys not named keep their values, and a fault in
    // any key leaves the network as it was.
    AdNetworkConfig c = net.config();
    std::string error;
    if (!adsConfigFromJson(*it, c, error)) return error;
    // Values of the right type can still be refused here: any text returned stops the request
    // before `configure`.
    if (std::string problems = fixAdNetworkConfig(c); !problems.empty()) return problems;
    net.configure(c);
    return {};
  }
  if (auto it = op.find("close"); it != op.end()) {
    // Compares JSON values, so the number 1 or the text "true" is refused.
    if (*it != true) return "\"close\" must be true";
    // A failed close has two causes, told apart by whether an ad is showing.
    if (!net.close()) return net.showing().empty() ? "no ad is shown" : "the close button does not work yet";
    return {};
  }
  if (auto it = op.find("click"); it != op.end()) {
    if (*it != true) return "\"click\" must be true";
    if (!net.click()) return "no ad is shown";
    return {};
  }
  if (auto it = op.find("testPanel"); it != op.end()) {
    if (!it->is_boolean()) return "\"testPanel\" must be true or false";
    SceneObject* panel = e.findPath("Ads Test Panel");
    if (!panel) return "this scene has no \"Ads Test Panel\"";
    panel->setActive(it->get<bool>());
    return {};
  }
  if (auto it = op.find("gate"); it != op.end()) {
    // Passes or cancels an open parent gate as a grown-up would: for tests only.
    if (!it->is_string() || (*it != "pass" && *it != "cancel")) return "\"gate\" must be \"pass\" or \"cancel\"";
    ParentGate* g = ParentGate::instance.get();
    // `isOpen` is checked because passing or cancelling a closed gate would do nothing yet be
    // reported as done.
    if (!g || !g->isOpen()) return "no parent gate is open";
    if (*it == "pass")
      g->passForTests();
    else
      g->cancelForTests();
    return {};
  }
  return "an ads operation has one of \"set\", \"close\", \"click\", \"testPanel\" or \"gate\"";
}

// Registers the "ads" command. All keys are checked before the first part is applied, so a
// mistyped key changes nothing. A refused part throws and ends the request.
void addAdsCommand(Driver& driver) {
  driver.addCommand("ads", [&driver](const json& r) {
    for (auto it = r.begin(); it != r.end(); ++it)
      if (it.key() != "cmd" && it.key() != "set" && it.key() != "close" && it.key() != "click" &&
          it.key() != "testPanel" && it.key() != "gate")
        throw CommandError{"unknown key \"" + it.key() + "\" (set, close, click, testPanel, gate)"};
    auto apply = [&driver](const json& op) {
      if (std::string why = driver.session().apply(op); !why.empty()) throw CommandError{why};
    };
    // Parts run in this fixed order, whatever their order in the request. Each is applied by
    // itself, so a refusal does not undo earlier ones: "set" with "close" while no ad is shown
    // keeps the new settings and then reports the error.
    if (r.contains("set")) apply(adsOp("set", r["set"]));
    // A "close" of false is skipped, whereas a "click" of false is passed on and refused.
    if (r.value("close", false)) apply(adsOp("close", true));
    if (r.contains("click")) apply(adsOp("click", r["click"]));
    if (r.contains("testPanel")) apply(adsOp("testPanel", r["testPanel"]));
    if (r.contains("gate")) apply(adsOp("gate", r["gate"]));
    // Read after the changes, so the reply shows their effect; a request with no part just gets
    // the status.
    return adsStatus(driver.engine());
  });
}

}  // namespace fizz
