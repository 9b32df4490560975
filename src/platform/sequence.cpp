// Sequences: the steps live in one shared record that the waited tween's
// completion callback holds, so a chain whose tween is dropped frees itself.
#include "platform/sequence.h"

#include "platform/component.h"
#include "platform/engine.h"
#include "platform/object.h"

namespace fizz {

Sequence::Sequence(SceneObject& owner) : state_(std::make_shared<State>()) { state_->object = &owner; }

Sequence::Sequence(Component& owner) : state_(std::make_shared<State>()) {
  state_->object = &owner.object();
  state_->component = &owner;
}

bool Sequence::State::ownerAlive() const {
  return component.id().generation != 0 ? component.get() != nullptr : object.get() != nullptr;
}

SceneObject* Sequence::State::ownerObject() const { return ownerAlive() ? object.get() : nullptr; }

Sequence& Sequence::wait(float seconds) {
  std::weak_ptr<State> weak = state_;
  state_->steps.emplace_back([weak, seconds]() -> Tween {
    auto s = weak.lock();
    SceneObject* o = s ? s->ownerObject() : nullptr;
    if (!o) return {};
    // A relative move by nothing: it only keeps the time.
    return o->engine().tweens().localMove(*o, {0, 0, 0}, 0.0f).relative().delay(seconds);
  });
  return *this;
}

void Sequence::start() { run(state_); }

void Sequence::run(const std::shared_ptr<State>& state) {
  while (state->next < state->steps.size()) {
    if (!state->ownerAlive()) return;
    Tween waited = state->steps[state->next++]();
    if (waited.alive()) {
      waited.onComplete([state] { run(state); });
      return;
    }
  }
}

}  // namespace fizz
