// What a Processing visit left half-way must not carry into the next one.
// The chosen flavour is handed on through the run state. The handles its
// scripts take of their own parts are set afresh by their start handlers.
#include "processing/leftovers.h"

#include "processing/Checks.h"
#include "processing/ColaItemsDrag.h"
#include "processing/ColdControl.h"
#include "processing/Counter.h"
#include "processing/CounterForCola.h"
#include "processing/CreateFlavor.h"
#include "processing/FireControl.h"
#include "processing/FlavorColorFill.h"
#include "processing/FruitDrag.h"
#include "processing/WaterPipeWheelClick.h"
#include "processing/WaterWheelClick.h"

namespace fizz {

// Builds the Processing station's list of class-level fields that are put back when the station
// starts, each with its starting value and what would go wrong without it. The flags go back to
// false except `Checks::selection`, which must be true because pressFlavourChoice() returns at
// once while it is false. Fields named through ownStart() carry no value, since a start handler
// sets them, as WaterWill::start() does with its sprite. `WaterWheelClick::anim` is emptied here
// instead because only a press fills it. The flavour flags are absent because they must survive
// into bottleFilling.
const station::Leftovers& processingLeftovers() {
  // Built on the first call and shared by later ones. A new field registered with c.state() in
  // this station needs an entry here, or in run::declared() if it must outlive the visit. The 1.3
  // for the drain level repeats `WaterPipeWheelClick::kFull`, so the two have to change together.
  // The two wheel levels start at opposite ends: the fill counts up from 0, the drain down from
  // 1.3.
  static const station::Leftovers list =
      station::Leftovers()
          .add("Checks::selection", Checks::selection, true, "the last visit's choice shut the flavour choices")
          .add("Checks::flavor", Checks::flavor, false, "a flavour chosen last time would open the mini-game at once")
          .add("FruitDrag::stop", FruitDrag::stop, false, "a fruit left mid-jump would block every fruit")
          .add("ColaItemsDrag::stop", ColaItemsDrag::stop, false,
               "an ingredient left mid-slide would block the simple ingredients")
          .add("WaterWheelClick::waterWheelClick", WaterWheelClick::waterWheelClick, false,
               "a tank left filling would go on filling before its wheel is turned")
          .add("WaterWheelClick::i", WaterWheelClick::i, 0.0f, "the fill would start from the last visit's level")
          .add("WaterPipeWheelClick::i", WaterPipeWheelClick::i, 1.3f,
               "the drain would start from the last visit's level and never empty a full tank")
          .add("WaterPipeWheelClick::flowWater", WaterPipeWheelClick::flowWater, false,
               "a drain left running would run on before its wheel is turned")
          .add("WaterWheelClick::anim", WaterWheelClick::anim, Handle<AnimationPlayer>(), "the last visit's wheel")
          .add("FireControl::fireClicked", FireControl::fireClicked, false, "the heat would be on before it is lit")
          .add("ColdControl::coldClicked", ColdControl::coldClicked, false,
               "the cooling would be on before it is turned")
          .add("Counter::count", Counter::count, 0,
               "a fruit juiced last time would open the handle after one new fruit")
          .add("Counter::fillColor", Counter::fillColor, false, "the colour bar would fill before a fruit is juiced")
          .add("CounterForCola::count", CounterForCola::count, 0,
               "ingredients added last time would end the cola game with some left on the shelf")
          .add("CounterForCola::fillColor", CounterForCola::fillColor, false,
               "after a cola game the colour bar would fill before a later fruit is juiced")
          .add("CreateFlavor::count", CreateFlavor::count, 0, "fruits counted last time would skip a fruit's place")
          .add("CreateFlavor::dup", CreateFlavor::dup, Handle<SceneObject>(), "the last visit's mini-game copy")
          .add("FlavorColorFill::i", FlavorColorFill::i, 0.0f, "the colour bar would start from the last level")
          .ownStart("FlavorColorFill::flavorColorBar", "the colour bar's own sprite")
          .ownStart("FreezeGlass::rigidbody", "the glass's own body")
          .ownStart("FreezeGlassTextureAnimator::animator", "the glass's own player")
          .ownStart("WaterWill::spriterendererComponent", "the water's own sprite");
  return list;
}

}  // namespace fizz
