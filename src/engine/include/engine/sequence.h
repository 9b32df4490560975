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
// Stories come from a pool kept for the process (game thread only), and a
// step's captures live inside the step (at most Step::kCapacity bytes:
// capture handles and pointers, not copies of lists), so telling a story
// in the frame allocates nothing once the pool is reserved.
//
//   Sequence(*this)
//       .then([this] { return engine().tweens().move(object(), to, 1.0f); })
//       .then([this] { oil->setActive(true); })
//       .wait(0.5f)
//       .then([this] { engine().destroy(object()); })
//       .start();
#pragma once

#include <cstddef>
#include <type_traits>
#include <utility>

#include "engine/inplace_function.h"
#include "engine/tween.h"

namespace fizz {

class Component;
class SceneObject;

class Sequence {
 public:
  using Step = InplaceFunction<Tween(), 64>;

  explicit Sequence(SceneObject& owner);
  explicit Sequence(Component& owner);
  Sequence(const Sequence& other);
  Sequence& operator=(const Sequence& other);
  ~Sequence();

  template <class F>
  Sequence& then(F step) {
    if constexpr (std::is_same_v<std::invoke_result_t<F&>, Tween>) {
      add(Step(std::move(step)), 0.0f, false);
    } else {
      add(Step([step = std::move(step)]() mutable {
            step();
            return Tween();
          }),
          0.0f, false);
    }
    return *this;
  }
  Sequence& wait(float seconds);
  // Runs the steps up to the first wait now, the rest as their tweens end.
  void start();

  // Makes sure `stories` can be told at once, each of up to kStepsReserved
  // steps, without allocating (the engine reserves its share when made).
  static void reserve(std::size_t stories);
  static constexpr std::size_t kStepsReserved = 16;
  // Stories begun and not yet ended (a waited tween holds them), and the
  // stories kept ready in the pool.
  static std::size_t inUse();
  static std::size_t pooled();

  struct State;  // pooled in sequence.cpp

 private:
  void add(Step&& step, float waitSeconds, bool isWait);
  State* state_;  // one counted reference
};

}  // namespace fizz
