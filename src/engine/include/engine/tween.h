// Tweens: scripted movements of transforms and colours over scaled time.
// A tween has a target, a property, an end value, a duration, an easing
// (default ease-out quadratic), a start delay, a loop count (-1 forever) and
// type (restart or back-and-forth), a relative flag and a completion
// callback run once after the last loop. The start value is read when the
// delay has elapsed. A tween dies with its target, without its callback.
// Tweens live in one contiguous pool stepped once per frame; tweens created
// during the pass start on the next frame.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/handle.h"
#include "engine/inplace_function.h"
#include "engine/math.h"

namespace fizz {

class SceneObject;
class Sprite;
class UiImage;

enum class Ease : std::uint8_t {
  Linear,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InSine, OutSine, InOutSine,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
};
// Eased progress for t in [0, 1]; every easing maps 0 to 0 and 1 to 1.
float applyEase(Ease ease, float t);
// Easing by name ("OutQuad", "InOutSine"...); false if unknown.
bool easeFromName(const char* name, Ease& out);

enum class LoopType : std::uint8_t { Restart, BackAndForth };

class TweenEngine;

// A completion callback, kept inside the tween's slot (captures of at most
// 64 bytes), so finishing a tween and starting the next allocates nothing.
using TweenCallback = InplaceFunction<void(), 64>;

// Names one tween for configuration right after it is made. Setters on a
// tween that has already finished or died do nothing.
class Tween {
 public:
  Tween() = default;
  Tween& delay(float seconds);
  Tween& loops(int count, LoopType type = LoopType::Restart);
  Tween& ease(Ease e);
  Tween& relative(bool on = true);
  Tween& onComplete(TweenCallback fn);
  bool alive() const;
  void kill();  // removes it without running its callback

 private:
  friend class TweenEngine;
  Tween(TweenEngine* engine, std::uint32_t index, std::uint32_t generation)
      : engine_(engine), index_(index), generation_(generation) {}
  TweenEngine* engine_ = nullptr;
  std::uint32_t index_ = 0;
  std::uint32_t generation_ = 0;
};

enum class Axis : std::uint8_t { X, Y, Z };

class TweenEngine {
 public:
  TweenEngine();
  ~TweenEngine();
  TweenEngine(const TweenEngine&) = delete;
  TweenEngine& operator=(const TweenEngine&) = delete;

  // Transform tweens. World moves set the world position; local ones the local.
  Tween move(SceneObject& target, Vec3 end, float duration);
  Tween moveAxis(SceneObject& target, Axis axis, float end, float duration);
  Tween localMove(SceneObject& target, Vec3 end, float duration);
  Tween localMoveAxis(SceneObject& target, Axis axis, float end, float duration);
  // World rotation to Euler angles, each axis the shortest way.
  Tween rotate(SceneObject& target, Vec3 endEuler, float duration);
  Tween localRotate(SceneObject& target, Vec3 endEuler, float duration);
  // Local rotation by an added angle, taken literally (beyond 360).
  Tween rotateBy(SceneObject& target, Vec3 deltaEuler, float duration);
  Tween scale(SceneObject& target, Vec3 end, float duration);
  Tween scaleAxis(SceneObject& target, Axis axis, float end, float duration);
  // Shakes the world position: `vibrato` shakes per second, each direction
  // within `randomness` degrees of the previous; ends where it started.
  Tween shakePosition(SceneObject& target, float duration, Vec3 strength, int vibrato = 10,
                      float randomness = 90, bool fadeOut = true);
  // Local jump to `end` in `count` hops of `height`.
  Tween localJump(SceneObject& target, Vec3 end, float height, int count, float duration);
  // Colour tweens.
  Tween color(Sprite& target, Color end, float duration);
  Tween color(UiImage& target, Color end, float duration);

  // Stops every tween of the object's transform for good (no callbacks).
  void pauseAll(const SceneObject& target);
  // Drops every tween whose target is gone (the engine calls this after destroys).
  void dropDead();
  // Advances every tween by dt of scaled time; runs completion callbacks.
  void update(float dt);
  void clear();
  std::size_t activeCount() const;

  // The random source of the shake (the game's seeded generator).
  void setRandom(std::function<float()> uniform01);

 private:
  friend class Tween;
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace fizz
