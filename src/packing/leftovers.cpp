// What a visit of "Packing" left half-way would carry into the next one.
// Carried over on purpose, as the station's story has it: the repair gate
// `MachineMiniGame.screwTightened` (a repaired machine stays repaired), the
// load count `Drag.counter` and the door count `front.a` (a new visit counts
// on from them).
#include "packing/leftovers.h"

#include "packing/Dra.h"
#include "packing/Drag.h"
#include "packing/DragScrew.h"
#include "packing/Screw1.h"
#include "packing/drag2.h"

namespace fizz {

const station::Leftovers& packingLeftovers() {
  static const station::Leftovers list =
      station::Leftovers()
          .add("DragScrew::stop", DragScrew::stop, true,
               "a tightening cut short leaves the screwdriver gated: it could never be dragged again")
          .add("Screw1::screw1", Screw1::screw1, false,
               "the new visit's first screw is loose again; tightening the second alone would finish the repair")
          .add("Drag::stop", Drag::stop, false,
               "a set loaded before leaving could never be dragged again, and the doors would never arm")
          .add("Dra::stop", Dra::stop, false, "as Drag::stop, for the second set")
          .add("drag2::stop", drag2::stop, false, "as Drag::stop, for the third set");
  return list;
}

}  // namespace fizz
