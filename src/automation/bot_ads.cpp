// The bot and the ad network: while a full-screen ad shows, the bot does
// nothing else; it waits for the close button to work and presses it, as a
// player would.
#include "automation/bot.h"
#include "backends/ads/ad_network.h"
#include "engine/overlay_layer.h"

namespace fizz {

bool Bot::closeAd() {
  if (!engine_.overlayLayer().find("ads")) return false;  // no network made: no ad can show
  AdNetwork& net = AdNetwork::of(engine_);
  const std::string kind = net.showing();
  if (kind.empty()) return false;
  Vec2 min, max;
  if (!net.closeReady() || !net.closeButton(min, max)) {
    tick();  // at most a few seconds: the close button always works by then
    return true;
  }
  const Vec2 centre{(min.x + max.x) / 2, (min.y + max.y) / 2};
  if (engine_.input().pointerHeld()) session_.pointerUp(engine_.input().pointerPosition());
  session_.pointerDown(centre);
  tick();
  session_.pointerUp(centre);
  tick();
  say("closed the " + kind + " ad");
  progress("closed the " + kind + " ad @" + std::to_string(clock_));
  return true;
}

}  // namespace fizz
