// The broken machine and the station's start. A visit left half-way leaves
// flags that nothing in a new visit would clear and that would block it for
// good: the screwdriver's drag gate (left clear by a tightening cut short)
// and the truck-loading drag flags of the three sets (`Drag` never clears
// its own). They are reset here; the counts that carry over on purpose
// (`Drag.counter`, `front.a`) are left alone.
#include "packing/MachineMiniGame.h"

#include "ads/MobAdsNetwork.h"
#include "packing/DragScrew.h"
#include "packing/Screw1.h"
#include "packing/packing_ops.h"
#include "platform/engine.h"
#include "shell/Indicator.h"

namespace fizz {

bool MachineMiniGame::screwTightened = false;

void MachineMiniGame::describe(ClassBuilder<MachineMiniGame>& c) {
  c.field("miniGame", &MachineMiniGame::miniGame);
  c.field("handle", &MachineMiniGame::handle);
  c.state("screwTightened", &MachineMiniGame::screwTightened);
}

void MachineMiniGame::start() {
  DragScrew::stop = true;
  Screw1::screw1 = false;
  packing::clearLoadingFlags();

  Indicator::pointTheHint({0.51f, 0.72f}, 0, {0.51f, 0.82f});
  if (MobAdsNetwork* ads = MobAdsNetwork::instance.get()) ads->HideBanner();
}

void MachineMiniGame::press() {
  packing::setCollider(&object(), false);
  screwTightened = true;
  packing::setCollider(handle.get(), false);
  SceneObject* panel = miniGame.get();
  if (!panel) return;
  panel->setActive(true);
  engine().tweens().moveAxis(*panel, Axis::Y, kPanelY, 1.0f).onComplete([] {
    Indicator::pointTheHint({2.74f, -0.16f}, 0, {2.74f, 0});
  });
}

}  // namespace fizz
