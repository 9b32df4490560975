#include "engine/delayed_calls.h"

#include <algorithm>

#include "engine/object.h"
#include "engine/script.h"

namespace fizz {

DelayedCalls::DelayedCalls() {
  // Room for what a busy frame schedules, so a steady frame does not grow them.
  waiting_.reserve(32);
  due_.reserve(32);
}

void DelayedCalls::add(Script& script, std::string method, double due) {
  waiting_.push_back({&script, std::move(method), due, order_++});
}

void DelayedCalls::runDue(double now) {
  if (waiting_.empty()) return;
  due_.clear();
  // The due calls move out (their method names with them: no copy), the rest close up.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < waiting_.size(); ++i) {
    if (waiting_[i].due <= now + 1e-9)
      due_.push_back(std::move(waiting_[i]));
    else if (kept++ != i)
      waiting_[kept - 1] = std::move(waiting_[i]);
  }
  if (due_.empty()) return;
  waiting_.erase(waiting_.begin() + static_cast<std::ptrdiff_t>(kept), waiting_.end());
  std::sort(due_.begin(), due_.end(),
            [](const Call& a, const Call& b) { return a.due != b.due ? a.due < b.due : a.order < b.order; });
  for (auto& d : due_) {
    Script* s = d.script.get();
    if (s && !s->object().pendingDestroy()) s->callMethod(d.method);
  }
}

void DelayedCalls::dropDead() {
  std::erase_if(waiting_, [](const Call& d) { return !d.script; });
}

}  // namespace fizz
