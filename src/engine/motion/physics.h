// Touches: Box2D's dynamic tree and overlap test over every enabled collider
// on a live object. A pair that begins to overlap, with at least one trigger
// and at least one collider on a physics body, is a touch, delivered to the
// scripts of both objects in the same frame. Bodies with gravity fall first.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/handle.h"

namespace fizz {

class Engine;
class Collider;

struct Touch {
  Handle<Collider> a, b;
};

class Physics {
 public:
  Physics();
  ~Physics();
  Physics(const Physics&) = delete;
  Physics& operator=(const Physics&) = delete;

  static constexpr float kGravity = 9.81f;  // world units per second squared

  // Moves falling bodies and returns the touches that began this frame.
  const std::vector<Touch>& step(Engine& engine, float dt);
  // Forgets every overlap (a scene load, a new process).
  void clear();
  std::size_t overlapCount() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace fizz
