// What a Processing visit left half-way must not carry into the next one.
// Not on the list, on purpose: the mini-game counts (Counter::count,
// CounterForCola::count) and the cola fill flag, which carry over.
#include "processing/leftovers.h"

#include "processing/Checks.h"
#include "processing/ColaItemsDrag.h"
#include "processing/FruitDrag.h"
#include "processing/WaterPipeWheelClick.h"
#include "processing/WaterWheelClick.h"

namespace fizz {

const station::Leftovers& processingLeftovers() {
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
               "the drain would start from the last visit's level and never empty a full tank");
  return list;
}

}  // namespace fizz
