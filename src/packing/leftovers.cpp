// What a visit of "Packing" left half-way would carry into the next one.
// Carried over on purpose: the repair gate `MachineMiniGame.screwTightened`
// (a repaired machine stays repaired), in the run state.
#include "packing/leftovers.h"

#include "packing/Dra.h"
#include "packing/Drag.h"
#include "packing/DragScrew.h"
#include "packing/Screw1.h"
#include "packing/drag2.h"
#include "packing/front.h"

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
          .add("drag2::stop", drag2::stop, false, "as Drag::stop, for the third set")
          .add("Drag::counter", Drag::counter, 0,
               "sets loaded last time would arm the doors with a set still in the bay")
          .add("front::a", front::a, 0, "a door shut last time would end the station with the other open");
  return list;
}

}  // namespace fizz
