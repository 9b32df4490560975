// Slot table behind handles: freed slots are reused with a new generation.
#include "engine/handle.h"

#include "engine/object.h"

namespace fizz {

SlotTable& SlotTable::instance() {
  static SlotTable table;
  return table;
}

SlotId SlotTable::add(void* ptr) {
  std::uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<std::uint32_t>(slots_.size());
    slots_.push_back({});
  }
  Slot& s = slots_[index];
  s.ptr = ptr;
  if (++s.generation == 0) s.generation = 1;
  return {index, s.generation};
}

void SlotTable::remove(SlotId id) {
  if (get(id) == nullptr) return;
  Slot& s = slots_[id.index];
  s.ptr = nullptr;
  if (++s.generation == 0) s.generation = 1;
  free_.push_back(id.index);
}

}  // namespace fizz
