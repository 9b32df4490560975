// What the engine's own files share (engine-private).
#pragma once

#include "engine/object.h"
#include "engine/script.h"

namespace fizz {

// A script whose handlers may run now: enabled, on a live object that is
// not being destroyed.
inline bool runnable(const Script* s) {
  return s && s->enabled() && s->object().activeInHierarchy() && !s->object().pendingDestroy();
}

}  // namespace fizz
