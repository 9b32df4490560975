// Particle emission and motion, and the scene-file loader of ParticleEffect.
// Particles are plain structs in one vector reserved to maxParticles, aged,
// moved and dropped in one pass per frame, so a steady effect allocates
// nothing. Emission owes fractional particles across frames, so a rate holds
// at any frame time.
#include "engine/particles.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "engine/object.h"
#include "engine/backend/scene_file.h"

namespace fizz {

namespace {
// Runs one particle emitter and reads it from a scene file. Going live or being enabled empties
// the effect and fires the burst; after that, advance moves and drops the old particles before it
// works out how many new ones are due. Both routes create particles through emit, which enforces
// maxParticles. The loader fills a fresh effect key by key and attaches it to the object only if
// no key was refused.
constexpr int kMaxParticlesLimit = 10000;  // a sane ceiling for one emitter

std::string formatNumber(double v) {
  std::ostringstream s;
  s << v;
  return s.str();
}
}  // namespace

// Copies the settings but not particles_, so the copy shows none of the original's particles and
// reserves storage of its own.
ParticleEffect::ParticleEffect(const ParticleEffect& other)
    : Component(other),
      startColor(other.startColor),
      rate(other.rate),
      lifetime(other.lifetime),
      speed(other.speed),
      direction(other.direction),
      spread(other.spread),
      gravity(other.gravity),
      size(other.size),
      sizeEnd(other.sizeEnd),
      fadeOut(other.fadeOut),
      art(other.art),
      sortingLayer(other.sortingLayer),
      sortingOrder(other.sortingOrder),
      maxParticles(other.maxParticles),
      burst(other.burst) {
  reserve();
}

// Only ever grows the storage. A negative maxParticles counts as 0, since the cast to size_t would
// turn it into a huge number.
void ParticleEffect::reserve() {
  const auto cap = static_cast<std::size_t>(std::max(maxParticles, 0));
  if (particles_.capacity() < cap) particles_.reserve(cap);
}

void ParticleEffect::clear() {
  particles_.clear();
  owed_ = 0;
}

void ParticleEffect::onEnabledChanged() {
  if (isLive())
    begin();
  else
    clear();
}

void ParticleEffect::onLiveChanged(bool live) {
  if (live && enabled())
    begin();
  else
    clear();
}

// Clearing first gives the burst the whole capacity and forgets any owed fraction: a burst of 50
// with maxParticles 30 creates 30.
void ParticleEffect::begin() {
  clear();
  reserve();
  if (burst > 0) emit(burst);
}

// Creates up to count particles at the object's current world position and stops at maxParticles.
// A count of 0 is normal, as advance passes on whatever is due.
void ParticleEffect::emit(int count) {
  const auto cap = static_cast<std::size_t>(std::max(maxParticles, 0));
  if (count <= 0 || particles_.size() >= cap) return;
  if (particles_.capacity() < cap) particles_.reserve(cap);  // maxParticles raised by code
  const Vec3 origin = object().transform().position();
  Random& random = engine().random();
  for (int i = 0; i < count && particles_.size() < cap; ++i) {
    float angle = direction;
    // Spread is the full width of the cone: direction 90 with spread 30 gives angles between 75
    // and 105. Without spread no random number is drawn.
    if (spread != 0) angle += random.range(-0.5f * spread, 0.5f * spread);
    const float rad = angle * kDegToRad;
    Particle p;
    p.position = origin;
    p.velocity = {std::cos(rad) * speed, std::sin(rad) * speed, 0};
    p.age = 0;
    // Lifetime, velocity and start colour are fixed here, so later changes to those settings reach
    // new particles only; advance reads size, sizeEnd, fadeOut and gravity afresh for living ones.
    p.lifetime = lifetime;
    p.size = size;
    p.color = startColor;
    p.startAlpha = startColor.a;
    particles_.push_back(p);
  }
}

void ParticleEffect::advance(float dt) {
  if (!isLive()) {  // the engine only advances live components; stay empty regardless
    if (!particles_.empty()) clear();
    return;
  }
  dt = std::max(dt, 0.0f);
  const float endSize = sizeEnd.value_or(size);
  const float fade = std::clamp(fadeOut, 0.0f, 1.0f);
  // The velocity change of this step, the same for every particle. Positive gravity pulls towards
  // negative y, a negative one lifts.
  const Vec3 pull{0, -gravity * dt, 0};
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity = p.velocity + pull;
    p.position = p.position + p.velocity * dt;
    // Share of life used up, from 0 to 1. A lifetime of 0 counts as fully used, which avoids
    // dividing by zero.
    const float f = p.lifetime > 0 ? std::min(p.age / p.lifetime, 1.0f) : 1.0f;
    p.size = lerp(size, endSize, f);
    float alpha = p.startAlpha;
    // Fading covers the last fadeOut share of life: with 0.25, a particle at 0.9 has (1 - 0.9) /
    // 0.25 = 0.4 of its start alpha. It scales startAlpha, not the current alpha, so the fade does
    // not compound over frames.
    if (fade > 0 && f > 1 - fade) alpha *= std::max(0.0f, (1 - f) / fade);
    p.color.a = alpha;
  }
  // Expired particles go before emission, so their places can be refilled in the same frame.
  particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                  [](const Particle& p) { return p.age >= p.lifetime; }),
                   particles_.end());

  const auto cap = static_cast<std::size_t>(std::max(maxParticles, 0));
  // An infinite rate emits nothing; multiplied by a dt of 0 it would put NaN into owed_, which the
  // int cast cannot take.
  const float perSecond = std::isfinite(rate) && rate > 0 ? rate : 0.0f;
  owed_ = std::min(owed_ + perSecond * dt, static_cast<float>(cap) + 1);  // never more than fits
  // At rate 10 and dt 0.25, 2.5 are owed: 2 are emitted and 0.5 stays, so the next such frame
  // emits 3.
  const int due = static_cast<int>(owed_);
  owed_ -= static_cast<float>(due);
  if (due > 0 && particles_.size() + static_cast<std::size_t>(due) > cap) owed_ = 0;  // full: what does not fit is dropped
  emit(due);
}

// --- Scene files ------------------------------------------------------------------

void registerParticleLoaders() {
  registerComponentLoader(
      "ParticleEffect",
      [](SceneObject& object, const nlohmann::json& j, const std::string& pointer, LoadContext& ctx) -> bool {
        if (!j.is_object()) {
          ctx.error(pointer, "a component is an object");
          return false;
        }
        auto fx = std::make_unique<ParticleEffect>();
        bool ok = true;
        bool enabled = true;
        // Notes the failure without stopping, so one load reports every bad key.
        const auto bad = [&](const std::string& key, const std::string& reason) {
          ctx.error(pointer + "/" + key, reason);
          ok = false;
        };
        // A finite number within [lo, hi]; false (out untouched) otherwise.
        const auto number = [&](const std::string& key, const nlohmann::json& v, float& out, float lo,
                                float hi) -> bool {
          // Checked after narrowing to float: 1e300 is a finite double but overflows float, and is
          // refused.
          const float f = v.is_number() ? static_cast<float>(v.get<double>()) : 0.0f;
          if (!v.is_number() || !std::isfinite(f)) {
            bad(key, key + " is a finite number");
            return false;
          }
          if (f < lo || f > hi) {
            bad(key, key + " must be between " + formatNumber(lo) + " and " + formatNumber(hi));
            return false;
          }
          out = f;
          return true;
        };
        const auto integer = [&](const std::string& key, const nlohmann::json& v, int& out, int lo, int hi) {
          if (!v.is_number_integer()) {
            bad(key, key + " is a whole number");
          } else if (v.get<long long>() < lo || v.get<long long>() > hi) {
            bad(key, key + " must be between " + std::to_string(lo) + " and " + std::to_string(hi));
          } else {
            out = static_cast<int>(v.get<long long>());
          }
        };
        constexpr float kBig = 1e6f;
        for (auto it = j.begin(); it != j.end(); ++it) {
          const std::string& key = it.key();
          const nlohmann::json& v = *it;
          if (key == "type") continue;
          if (key == "enabled") {
            if (v.is_boolean())
              enabled = v.get<bool>();
            else
              bad(key, "enabled is true or false");
          } else if (key == "startColor") {
            if (!ctx.readColor(v, pointer + "/" + key, fx->startColor)) ok = false;
          } else if (key == "rate") {
            number(key, v, fx->rate, 0, kBig);
          } else if (key == "lifetime") {
            // The lower bound keeps a loaded lifetime above zero.
            number(key, v, fx->lifetime, 0.001f, kBig);
          } else if (key == "speed") {
            number(key, v, fx->speed, -kBig, kBig);
          } else if (key == "direction") {
            number(key, v, fx->direction, -kBig, kBig);
          } else if (key == "spread") {
            number(key, v, fx->spread, 0, 360);
          } else if (key == "gravity") {
            number(key, v, fx->gravity, -kBig, kBig);
          } else if (key == "size") {
            number(key, v, fx->size, 0, kBig);
          } else if (key == "sizeEnd") {
            // Read into a local so that a refused value leaves sizeEnd unset; unset means the size
            // stays constant.
            float s = 0;
            if (number(key, v, s, 0, kBig)) fx->sizeEnd = s;
          } else if (key == "fadeOut") {
            number(key, v, fx->fadeOut, 0, 1);
          } else if (key == "art") {
            if (v.is_string())
              fx->art = Art{v.get<std::string>()};
            else
              bad(key, "art is an art path string (\"\" = a soft round dot)");
          } else if (key == "layer") {
            if (v.is_string())
              fx->sortingLayer = v.get<std::string>();
            else
              bad(key, "layer is a sorting layer name");
          } else if (key == "order") {
            integer(key, v, fx->sortingOrder, -1000000, 1000000);
          } else if (key == "maxParticles") {
            integer(key, v, fx->maxParticles, 0, kMaxParticlesLimit);
          } else if (key == "burst") {
            integer(key, v, fx->burst, 0, kMaxParticlesLimit);
          } else {
            bad(key, "unknown ParticleEffect key \"" + key + "\"");
          }
        }
        if (!ok) return false;
        fx->setEnabled(enabled);
        // Repeated here because the file may have changed maxParticles.
        fx->reserve();
        object.attach(std::move(fx));
        return true;
      });
}

}  // namespace fizz
