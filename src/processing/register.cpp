// Every script class of the processing subsystem, registered by name.
#include "processing/register.h"

#include "platform/object.h"
#include "processing/AppleSelected.h"
#include "processing/BottleDragAndAnimation.h"
#include "processing/BowlTrigger.h"
#include "processing/Checks.h"
#include "processing/CinamonBowl.h"
#include "processing/ColaItemsDrag.h"
#include "processing/ColdControl.h"
#include "processing/Counter.h"
#include "processing/CounterForCola.h"
#include "processing/CreateFlavor.h"
#include "processing/FireControl.h"
#include "processing/FlavorColorFill.h"
#include "processing/FlavorDrag.h"
#include "processing/FreezeGlass.h"
#include "processing/FreezeGlassTextureAnimator.h"
#include "processing/FruitDrag.h"
#include "processing/GrapesSelect.h"
#include "processing/HandleControl.h"
#include "processing/Mixer.h"
#include "processing/OrangeSelect.h"
#include "processing/Rotate.h"
#include "processing/SugarDrag.h"
#include "processing/VanillaSelect.h"
#include "processing/WaterPipeWheelClick.h"
#include "processing/WaterWheelClick.h"
#include "processing/WaterWill.h"

namespace fizz {
// Classes are named here as template arguments, so a new one needs its header included above as
// well as its own line.
void registerProcessingScripts(ScriptRegistry& r) {
  // Holds the flags around the flavour choice: pressFlavourChoice() returns early unless
  // `selection` is set, and sets `flavor` in the same call, before the landing tweens have
  // finished.
  r.add<Checks>();
  r.add<AppleSelected>();
  r.add<OrangeSelect>();
  r.add<GrapesSelect>();
  r.add<VanillaSelect>();
  r.add<CreateFlavor>();
  // Has a class-wide `stop` flag, as ColaItemsDrag does; processingLeftovers() lists both with
  // false as the value for a new visit.
  r.add<FruitDrag>();
  r.add<Counter>();
  r.add<Rotate>();
  r.add<ColaItemsDrag>();
  r.add<CinamonBowl>();
  r.add<BottleDragAndAnimation>();
  r.add<CounterForCola>();
  r.add<FlavorColorFill>();
  r.add<FlavorDrag>();
  // Works with the two wheels below: its start handler publishes the water sprite in a static
  // handle, and both wheels set the tank's level through it.
  r.add<WaterWill>();
  r.add<WaterWheelClick>();
  r.add<WaterPipeWheelClick>();
  // The pipe wheel's press enables the collider of the "Sugar" object, even when the tank is not
  // full enough to drain.
  r.add<SugarDrag>();
  r.add<BowlTrigger>();
  r.add<Mixer>();
  r.add<FireControl>();
  r.add<ColdControl>();
  r.add<HandleControl>();
  r.add<FreezeGlass>();
  r.add<FreezeGlassTextureAnimator>();
}
}  // namespace fizz
