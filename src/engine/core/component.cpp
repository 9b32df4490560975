// Component identity (a slot in the handle table) and the enabled flag.
#include "engine/component.h"

#include "engine/object.h"

namespace fizz {

Component::Component() : id_(SlotTable::instance().add(this)) {}

Component::Component(unsigned kinds) : id_(SlotTable::instance().add(this)), kinds_(kinds) {}

// The copy takes a slot of its own, so handles to the original do not lead to it. The owner is not
// copied.
Component::Component(const Component& other)
    : id_(SlotTable::instance().add(this)), kinds_(other.kinds_), enabled_(other.enabled_) {}

Component::~Component() { SlotTable::instance().remove(id_); }

Engine& Component::engine() const { return owner_->engine(); }

// The hook runs only on a real change, and after the flag already holds its new value.
void Component::setEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  onEnabledChanged();
}

bool Component::isLive() const { return enabled_ && owner_ && owner_->activeInHierarchy(); }

}  // namespace fizz
