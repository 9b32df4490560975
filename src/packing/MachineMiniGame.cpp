// The broken machine and the station's start: the visit's leftovers are put
// back first (packing/leftovers.cpp), then the hint shows the machine.
#include "packing/MachineMiniGame.h"

#include "ads/MobAdsNetwork.h"
#include "packing/hints.h"
#include "packing/leftovers.h"
#include "engine/engine.h"
#include "engine/sequence.h"
#include "station/ops.h"

namespace fizz {

// Opens the repair: start puts leftover state back and hints at the machine, while press disables
// the machine's and the handle's colliders, then slides the repair panel in.
FIZZ_REGISTER_SCRIPT(MachineMiniGame);


void MachineMiniGame::describe(ClassBuilder<MachineMiniGame>& c) {
  c.field("miniGame", &MachineMiniGame::miniGame);
  c.field("handle", &MachineMiniGame::handle);
  c.state("screwTightened", &MachineMiniGame::screwTightened);
}

void MachineMiniGame::start() {
  packingLeftovers().resetAll();
  station::pointHint(packing::kOnMachine);
  if (MobAdsNetwork* ads = MobAdsNetwork::instance.get()) ads->HideBanner();
}

void MachineMiniGame::press() {
  station::setCollider(&object(), false);
  // Set before any screw is turned, so during the repair it is the handle's disabled collider, not
  // this flag, that holds back HandleOn::press; Screw2::frame enables that collider again.
  screwTightened = true;
  station::setCollider(handle.get(), false);
  SceneObject* panel = miniGame.get();
  if (!panel) return;
  panel->setActive(true);
  // The hint moves to the screwdriver only once the 1 s slide has ended.
  Sequence(*this)
      .then([this, panel] { return engine().tweens().moveAxis(*panel, Axis::Y, kPanelY, 1.0f); })
      .then([] { station::pointHint(packing::kOnScrewdriver); })
      .start();
}

}  // namespace fizz
