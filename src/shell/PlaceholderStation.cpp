// The stand-in station's single step: the hand taps the button from its
// lower right, and the button finishes the station.
#include "shell/PlaceholderStation.h"

#include "platform/log.h"
#include "platform/object.h"
#include "shell/Indicator.h"
#include "shell/LoadingScene.h"
#include "shell/states.h"

namespace fizz {

FIZZ_REGISTER_SCRIPT(PlaceholderStation);

namespace {
constexpr float kHintAngle = 45;      // the finger points up and to the left
constexpr float kHintOffset = 0.55f;  // fingertip below right of the button's centre
constexpr float kHintBob = 0.3f;
}  // namespace

void PlaceholderStation::describe(ClassBuilder<PlaceholderStation>& c) {
  c.field("pointHint", &PlaceholderStation::pointHint);
  c.field("unlocks", &PlaceholderStation::unlocks);
  c.field("sceneNumber", &PlaceholderStation::sceneNumber);
}

void PlaceholderStation::start() {
  if (!pointHint) return;
  const Vec3 p = object().transform().position();
  Indicator::pointTheHint({p.x + kHintOffset, p.y - kHintOffset}, kHintAngle, {p.x + kHintBob, p.y - kHintBob});
}

void PlaceholderStation::press() {
  if (unlocks == "labelling1")
    states::labelling1 = true;
  else if (unlocks == "bottlefilling1")
    states::bottlefilling1 = true;
  else if (unlocks == "packing1")
    states::packing1 = true;
  else if (unlocks == "delivery1")
    states::delivery1 = true;
  else if (!unlocks.empty())
    Log::warnOnce("PlaceholderStation." + unlocks, "PlaceholderStation: no flag \"" + unlocks + "\"");
  if (sceneNumber >= 0) LoadingScene::LoadScene(sceneNumber);
}

}  // namespace fizz
