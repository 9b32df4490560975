// Sequence: a story of steps run one after another, bound to an owner (an
// object, or a component such as the script that tells the story). Each
// step runs only while the owner lives: once it is destroyed (or the
// component removed) the rest never runs, so steps may use the owner
// freely without checking it.
//
// A step is either an action (`then(fn)`, fn returns void: runs, and the
// next step follows at once) or starts tweens together and returns the one
// to wait for (`then(fn)`, fn returns Tween): the next step runs from that
// tween's completion, so the tweens it makes start on the next frame like
// any made in a completion callback. The waited tween's completion belongs
// to the sequence. A waited tween that dies (its target destroyed, paused)
// ends the story; a step returning an empty Tween goes straight on.
// `wait(s)` waits s seconds of scaled time (a still tween on the owner).
//
//   Sequence(*this)
//       .then([this] { return engine().tweens().move(object(), to, 1.0f); })
//       .then([this] { oil->setActive(true); })
//       .wait(0.5f)
//       .then([this] { engine().destroy(object()); })
//       .start();
#pragma once

#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/handle.h"
#include "platform/tween.h"

namespace fizz {

class Component;
class SceneObject;

class Sequence {
 public:
  explicit Sequence(SceneObject& owner);
  explicit Sequence(Component& owner);

  template <class F>
  Sequence& then(F step) {
    if constexpr (std::is_same_v<std::invoke_result_t<F&>, Tween>) {
      state_->steps.emplace_back(std::move(step));
    } else {
      state_->steps.emplace_back([step = std::move(step)]() mutable {
        step();
        return Tween();
      });
    }
    return *this;
  }
  Sequence& wait(float seconds);
  // Runs the steps up to the first wait now, the rest as their tweens end.
  void start();

 private:
  struct State {
    Handle<SceneObject> object;
    Handle<Component> component;  // empty when the owner is an object
    std::vector<std::function<Tween()>> steps;
    std::size_t next = 0;
    bool ownerAlive() const;
    SceneObject* ownerObject() const;
  };
  static void run(const std::shared_ptr<State>& state);
  std::shared_ptr<State> state_;
};

}  // namespace fizz
