// ParticleEffect: an emitter of small world-space sprites (pour streams,
// flames, celebration bursts). It emits while live (object active in the
// hierarchy and component enabled) and shows nothing while not. Every random
// draw comes from the engine's seeded generator, so a run replays exactly.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/reflect.h"

namespace fizz {

struct Particle {
  Vec3 position;      // world units
  Vec3 velocity;      // world units per second
  float age = 0;      // seconds since it was emitted
  float lifetime = 1; // seconds it lives
  float size = 0;     // current diameter, world units
  Color color;        // current colour (alpha faded near the end of life)
  float startAlpha = 1;  // the alpha it was emitted with
};

class ParticleEffect : public Component {
  FIZZ_COMPONENT(ParticleEffect)
 public:
  static constexpr unsigned kKind = kKindParticles;
  ParticleEffect() : Component(kKindParticles | kKindAdvances) {}
  ParticleEffect(const ParticleEffect& other);  // copies the settings, not the live particles

  // Settings; changes affect particles emitted afterwards (colour, speed,
  // direction, lifetime) or every particle from the next frame on (size, fade).
  Color startColor{};
  float rate = 10;        // particles per second
  float lifetime = 1;     // seconds
  float speed = 1;        // world units per second
  float direction = 90;   // degrees in the world, counter-clockwise from +x (90 = up)
  float spread = 0;       // degrees, the whole cone around the direction
  float gravity = 0;      // world units per second squared, pulling down
  float size = 0.1f;      // diameter when emitted, world units
  std::optional<float> sizeEnd;  // diameter at the end of life; unset = size
  float fadeOut = 0;      // last fraction (0..1) of the life over which alpha falls to 0
  Art art;                // empty = a soft round dot
  std::string sortingLayer = "Default";
  int sortingOrder = 0;
  int maxParticles = 256; // live particles at most; emission waits below it
  int burst = 0;          // particles emitted at once when the effect becomes live

  // Oldest first (drawn back to front in this order).
  const std::vector<Particle>& particles() const { return particles_; }
  void clear();
  // Room for maxParticles now (the scene build, a copy), so the effect
  // becoming live later allocates nothing.
  void reserve();

  void advance(float dt) override;

 protected:
  void onEnabledChanged() override;
  void onLiveChanged(bool live) override;

 private:
  void begin();  // becoming live: reserve, burst
  void emit(int count);

  std::vector<Particle> particles_;
  float owed_ = 0;  // fractional particles carried to the next frame
};

}  // namespace fizz
