// --ads: the ad network stand-in's settings for this run (fill rate, load
// time, failures). main() has checked the text already.
#include <cstdio>

#include "app.h"
#include "automation/ads_command.h"
#include "engine/engine.h"

namespace fizz {

void applyAdsOption(Engine& engine, const AppOptions& options) {
  if (options.ads.empty()) return;
  AdNetwork& net = AdNetwork::of(engine);
  AdNetworkConfig config = net.config();
  std::string why;
  if (!parseAdsOption(options.ads, config, why)) {
    std::fprintf(stderr, "fizzworks: --ads: %s\n", why.c_str());
    return;
  }
  net.configure(config);
}

}  // namespace fizz
