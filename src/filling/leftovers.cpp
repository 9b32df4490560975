// What a bottleFilling visit left half-way must not carry into the next one.
// The layout hides every cap, so the cap flags go with them: what is shown
// is what is counted. The cap lock is the run state's.
#include "filling/leftovers.h"

#include "filling/Cap1.h"
#include "filling/Cap2.h"
#include "filling/Cap3.h"
#include "filling/Cap4.h"
#include "filling/FindBottles.h"

namespace fizz {

const station::Leftovers& fillingLeftovers() {
  static const char* const kCapped = "a bottle capped last time would count while its cap is hidden";
  static const station::Leftovers list = station::Leftovers()
                                             .add("Cap1::cap1applied", Cap1::cap1applied, false, kCapped)
                                             .add("Cap2::cap2applied", Cap2::cap2applied, false, kCapped)
                                             .add("Cap3::cap3applied", Cap3::cap3applied, false, kCapped)
                                             .add("Cap4::cap4applied", Cap4::cap4applied, false, kCapped)
                                             .add("FindBottles::bottles", FindBottles::bottles, Handle<SceneObject>(),
                                                  "the last visit's rack (the layout finds this visit's)");
  return list;
}

}  // namespace fizz
