// Tween engine: one contiguous pool of plain tween records, stepped in one
// pass per frame. Handles name a tween through a slot (index + generation)
// that follows the record as the pool is compacted, so the pool keeps
// creation order and completion callbacks of one frame run in that order.
// A record's target is resolved through the handle table on every step; a
// target that is gone drops the tween without its callback. Callbacks may
// create, kill and pause tweens: the pass works by index, records are only
// marked dead while it runs, and tweens made during it wait for next frame.
#include "engine/tween.h"

#include <cmath>
#include <exception>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/object.h"
#include "engine/random.h"
#include "engine/sprite.h"
#include "engine/ui.h"

namespace fizz {
namespace {

enum class Kind : std::uint8_t {
  // Transform tweens (the target is a SceneObject).
  Move,
  MoveAxis,
  LocalMove,
  LocalMoveAxis,
  Rotate,
  LocalRotate,
  RotateBy,
  Scale,
  ScaleAxis,
  Shake,
  Jump,
  // Colour tweens (the target is the component).
  SpriteColor,
  ImageColor,
};

bool onTransform(Kind k) { return k < Kind::SpriteColor; }

constexpr std::uint64_t kFallbackSeed = 0x7755AA11ull;  // shakes before the engine wires its generator
constexpr std::size_t kReservedTweens = 512;            // far more than any scene runs at once

float& at(Vec3& v, Axis a) { return a == Axis::X ? v.x : (a == Axis::Y ? v.y : v.z); }

// Signed angle from `from` to `to` the short way round, in (-180, 180].
float shortestTurn(float from, float to) {
  const float d = normalizeDegrees(to - from);
  return d > 180.0f ? d - 360.0f : d;
}

// Interpolation that lands exactly on the end value at e == 1.
float mix(float a, float b, float e) { return e == 1.0f ? b : a + (b - a) * e; }

struct Value4 {
  float v[4] = {0, 0, 0, 0};
  static Value4 of(Vec3 p) { return {{p.x, p.y, p.z, 0}}; }
  static Value4 of(Color c) { return {{c.r, c.g, c.b, c.a}}; }
  Vec3 vec3() const { return {v[0], v[1], v[2]}; }
  Color color() const { return {v[0], v[1], v[2], v[3]}; }
};

Value4 mix(const Value4& a, const Value4& b, float e) {
  return {{mix(a.v[0], b.v[0], e), mix(a.v[1], b.v[1], e), mix(a.v[2], b.v[2], e), mix(a.v[3], b.v[3], e)}};
}

Value4 add(const Value4& a, const Value4& b) {
  return {{a.v[0] + b.v[0], a.v[1] + b.v[1], a.v[2] + b.v[2], a.v[3] + b.v[3]}};
}

// World position without the matrix walk for root objects, the common case.
Vec3 worldPosition(const Transform& t) { return t.object().parent() ? t.position() : t.localPosition(); }
void setWorldPosition(Transform& t, Vec3 p) {
  if (t.object().parent())
    t.setPosition(p);
  else
    t.setLocalPosition(p);
}

// The default and the plainest easing inline, the rest through the table.
// t is already within [0, 1].
float easeOf(Ease e, float t) {
  if (e == Ease::OutQuad) return t * (2.0f - t);
  if (e == Ease::Linear) return t;
  return applyEase(e, t);
}

bool finite(const Value4& a) {
  return std::isfinite(a.v[0]) && std::isfinite(a.v[1]) && std::isfinite(a.v[2]) && std::isfinite(a.v[3]);
}

}  // namespace

struct TweenEngine::Impl {
  // Data that only shakes and jumps need; kept with the slot so the records
  // that every frame walks stay small.
  union Extra {
    struct {
      float height;
      std::int32_t count;
    } jump;
    struct {
      float randomness;       // degrees
      std::int32_t segments;  // straight runs between shake points in one pass
      std::int32_t segment;   // the run being travelled
      float angle;            // direction of the last point drawn, degrees
      float prev[3];          // offsets from the start at both ends of the run
      float next[3];
    } shake;
  };

  // One tween. Plain data: the pool copies records when it closes gaps.
  struct Item {
    SlotId target;  // an object for transform tweens, the component for colours
    std::uint32_t slot = 0;
    Kind kind = Kind::Move;
    Ease ease = Ease::OutQuad;
    LoopType loopType = LoopType::Restart;
    Axis axis = Axis::X;
    bool started = false;  // the delay has elapsed and `from`/`to` hold real values
    bool relative = false;
    bool dead = false;  // killed, paused, finished or target gone; the slot is already free
    bool fadeOut = false;
    bool holds = false;          // its end value was broken: it keeps the start value
    std::int32_t loops = 1;      // -1: forever
    std::int32_t loopsDone = 0;  // for endless tweens only its parity is kept
    float duration = 0;
    float perSecond = 0;  // 1 / duration
    float delay = 0;      // still to wait before the start value is read
    float elapsed = 0;    // time into the current pass
    Value4 from;
    Value4 to;  // before the start: the value as given (end, offset or shake strength)
  };

  struct Slot {
    std::uint32_t dense = 0;       // position of the record in `items`
    std::uint32_t generation = 1;  // moves on when the tween ends; 0 is never used
    bool inUse = false;
    Extra x{};
    TweenCallback onComplete;
  };

  std::vector<Item> items;
  std::vector<Slot> slots;
  std::vector<std::uint32_t> freeSlots;
  std::size_t live = 0;
  bool updating = false;
  std::function<float()> random;
  Random fallback{kFallbackSeed};

  // --- Slots -------------------------------------------------------------------

  std::uint32_t allocSlot() {
    if (!freeSlots.empty()) {
      const std::uint32_t s = freeSlots.back();
      freeSlots.pop_back();
      slots[s].inUse = true;
      slots[s].x = Extra{};
      return s;
    }
    slots.emplace_back();
    slots.back().inUse = true;
    // Every slot can be freed: room for all of them, so a release never allocates.
    if (freeSlots.capacity() < slots.capacity()) freeSlots.reserve(slots.capacity());
    return static_cast<std::uint32_t>(slots.size() - 1);
  }

  // Ends a tween's identity: handles to it read as dead from now on.
  void release(Item& it) {
    it.dead = true;
    Slot& s = slots[it.slot];
    s.inUse = false;
    if (++s.generation == 0) s.generation = 1;
    s.onComplete = nullptr;
    freeSlots.push_back(it.slot);
    --live;
  }

  Item* find(std::uint32_t slot, std::uint32_t generation) {
    if (slot >= slots.size()) return nullptr;
    const Slot& s = slots[slot];
    if (!s.inUse || s.generation != generation) return nullptr;
    return &items[s.dense];
  }

  // Removes dead records (and, with dropGone, those whose target is gone),
  // keeping the order of the rest. Never called during a pass.
  void compact(bool dropGone) {
    const SlotTable& table = SlotTable::instance();
    std::size_t w = 0;
    for (std::size_t r = 0; r < items.size(); ++r) {
      Item& it = items[r];
      if (!it.dead && dropGone && !table.get(it.target)) release(it);
      if (it.dead) continue;
      if (w != r) items[w] = it;
      slots[items[w].slot].dense = static_cast<std::uint32_t>(w);
      ++w;
    }
    items.resize(w);
  }

  // --- Random numbers of the shake ---------------------------------------------

  float draw() {
    const float u = random ? random() : fallback.uniform();
    return (u >= 0.0f && u < 1.0f) ? u : 0.0f;
  }

  // Draws the shake point at the far end of the current run. Each direction
  // turns round from the previous one, give or take `randomness` degrees, so
  // the object swings across its start; fade-out shrinks the swing to 0.
  void drawShakePoint(Item& it) {
    auto& s = slots[it.slot].x.shake;
    const int index = s.segment + 1;
    if (index >= s.segments) {
      s.next[0] = s.next[1] = s.next[2] = 0;
      return;
    }
    if (index == 1)
      s.angle = draw() * 360.0f;
    else
      s.angle = normalizeDegrees(s.angle + 180.0f + (draw() * 2.0f - 1.0f) * s.randomness);
    const float fade = it.fadeOut ? 1.0f - static_cast<float>(index) / static_cast<float>(s.segments) : 1.0f;
    const float rad = s.angle * kDegToRad;
    s.next[0] = std::cos(rad) * it.to.v[0] * fade;
    s.next[1] = std::sin(rad) * it.to.v[1] * fade;
    s.next[2] = it.to.v[2] != 0.0f ? (draw() * 2.0f - 1.0f) * it.to.v[2] * fade : 0.0f;
  }

  void beginShakePass(Item& it) {
    auto& s = slots[it.slot].x.shake;
    s.segment = 0;
    s.prev[0] = s.prev[1] = s.prev[2] = 0;
    drawShakePoint(it);
  }

  // Offset from the start at eased progress e of a pass. Runs only go
  // forward, so an easing that swings back holds the current run.
  Vec3 shakeOffset(Item& it, float e) {
    auto& s = slots[it.slot].x.shake;
    if (!(e > 0.0f)) e = 0.0f;
    if (e >= 1.0f) return {};
    const float pos = e * static_cast<float>(s.segments);
    int k = static_cast<int>(pos);
    float frac = pos - static_cast<float>(k);
    if (k < s.segment) {
      k = s.segment;
      frac = 0.0f;
    }
    while (s.segment < k) {
      for (int i = 0; i < 3; ++i) s.prev[i] = s.next[i];
      ++s.segment;
      drawShakePoint(it);
    }
    return {mix(s.prev[0], s.next[0], frac), mix(s.prev[1], s.next[1], frac), mix(s.prev[2], s.next[2], frac)};
  }

  // --- Reading and writing the target -------------------------------------------

  static Transform& transformOf(void* p) { return static_cast<SceneObject*>(p)->transform(); }
  static Color& colorOf(const Item& it, void* p) {
    Component* c = static_cast<Component*>(p);
    return it.kind == Kind::SpriteColor ? static_cast<Sprite*>(c)->color : static_cast<UiImage*>(c)->color;
  }

  // The delay has elapsed: read the start value and settle the end value.
  [[gnu::noinline]] void begin(Item& it, void* p) {
    it.started = true;
    const Value4 given = it.to;
    auto endFrom = [&](Value4 start) {
      it.from = start;
      it.to = it.relative ? add(start, given) : given;
    };
    switch (it.kind) {
      case Kind::Move:
        endFrom(Value4::of(transformOf(p).position()));
        break;
      case Kind::LocalMove:
        endFrom(Value4::of(transformOf(p).localPosition()));
        break;
      case Kind::Scale:
        endFrom(Value4::of(transformOf(p).localScale()));
        break;
      case Kind::MoveAxis: {
        Vec3 v = transformOf(p).position();
        endFrom({{at(v, it.axis), 0, 0, 0}});
        break;
      }
      case Kind::LocalMoveAxis: {
        Vec3 v = transformOf(p).localPosition();
        endFrom({{at(v, it.axis), 0, 0, 0}});
        break;
      }
      case Kind::ScaleAxis: {
        Vec3 v = transformOf(p).localScale();
        endFrom({{at(v, it.axis), 0, 0, 0}});
        break;
      }
      case Kind::Rotate:
      case Kind::LocalRotate: {
        const Transform& t = transformOf(p);
        it.from = Value4::of(it.kind == Kind::Rotate ? t.eulerAngles() : t.localEulerAngles());
        // Relative: turn by the given angles literally; absolute: the short way to them.
        for (int i = 0; i < 3; ++i)
          it.to.v[i] = it.from.v[i] + (it.relative ? given.v[i] : shortestTurn(it.from.v[i], given.v[i]));
        break;
      }
      case Kind::RotateBy:
        it.from = Value4::of(transformOf(p).rawLocalEulerAngles());
        it.to = add(it.from, given);
        break;
      case Kind::Shake:
        it.from = Value4::of(transformOf(p).position());  // `to` keeps the strength
        beginShakePass(it);
        break;
      case Kind::Jump:
        endFrom(Value4::of(transformOf(p).localPosition()));
        break;
      case Kind::SpriteColor:
      case Kind::ImageColor:
        endFrom(Value4::of(colorOf(it, p)));
        break;
    }
    if (it.holds && it.kind != Kind::Shake) it.to = it.from;  // a shake of zero strength holds already
  }

  // Puts the target where progress t (0..1, direction already applied) of a pass puts it.
  void apply(Item& it, void* p, float t) {
    const float e = easeOf(it.ease, t);
    switch (it.kind) {
      case Kind::Move:
        setWorldPosition(transformOf(p), mix(it.from, it.to, e).vec3());
        break;
      case Kind::LocalMove:
        transformOf(p).setLocalPosition(mix(it.from, it.to, e).vec3());
        break;
      case Kind::Scale:
        transformOf(p).setLocalScale(mix(it.from, it.to, e).vec3());
        break;
      case Kind::MoveAxis: {
        Transform& tr = transformOf(p);
        Vec3 v = worldPosition(tr);
        at(v, it.axis) = mix(it.from.v[0], it.to.v[0], e);
        setWorldPosition(tr, v);
        break;
      }
      case Kind::LocalMoveAxis: {
        Transform& tr = transformOf(p);
        Vec3 v = tr.localPosition();
        at(v, it.axis) = mix(it.from.v[0], it.to.v[0], e);
        tr.setLocalPosition(v);
        break;
      }
      case Kind::ScaleAxis: {
        Transform& tr = transformOf(p);
        Vec3 v = tr.localScale();
        at(v, it.axis) = mix(it.from.v[0], it.to.v[0], e);
        tr.setLocalScale(v);
        break;
      }
      case Kind::Rotate:
        transformOf(p).setEulerAngles(mix(it.from, it.to, e).vec3());
        break;
      case Kind::LocalRotate:
      case Kind::RotateBy:
        transformOf(p).setLocalEulerAngles(mix(it.from, it.to, e).vec3());
        break;
      case Kind::Shake:
        applyShake(it, p, t, e);
        break;
      case Kind::Jump:
        applyJump(it, p, t, e);
        break;
      case Kind::SpriteColor:
      case Kind::ImageColor:
        colorOf(it, p) = mix(it.from, it.to, e).color();
        break;
    }
  }

  // Shakes and jumps stay out of line so the common moves step without their weight.
  [[gnu::noinline]] void applyShake(Item& it, void* p, float t, float e) {
    const Vec3 start = it.from.vec3();
    setWorldPosition(transformOf(p), t >= 1.0f ? start : start + shakeOffset(it, e));
  }

  [[gnu::noinline]] void applyJump(Item& it, void* p, float t, float e) {
    Vec3 v = mix(it.from, it.to, e).vec3();
    // Hops follow the clock, not the easing: each one peaks halfway through its share of the pass.
    const auto& jump = slots[it.slot].x.jump;
    const int hops = jump.count;
    if (hops > 0 && t > 0.0f && t < 1.0f) {
      const float h = t * static_cast<float>(hops);
      const float u = h - std::floor(h);
      v.y += jump.height * 4.0f * u * (1.0f - u);
    }
    transformOf(p).setLocalPosition(v);
  }

  // The common step, inline in the pass: a started world or local move with
  // the default or linear easing, still inside its current pass. False when
  // the tween needs the general step (a delay, a pass ending, another kind).
  static bool stepPlainMove(Item& it, void* p, float dt) {
    if (!it.started || (it.kind != Kind::Move && it.kind != Kind::LocalMove) ||
        (it.ease != Ease::OutQuad && it.ease != Ease::Linear))
      return false;
    const float elapsed = it.elapsed + dt;
    if (!(elapsed < it.duration)) return false;
    it.elapsed = elapsed;
    float t = elapsed * it.perSecond;
    if (t > 1.0f) t = 1.0f;
    if (it.loopType == LoopType::BackAndForth && (it.loopsDone & 1)) t = 1.0f - t;
    const float e = it.ease == Ease::OutQuad ? t * (2.0f - t) : t;
    const Vec3 v = mix(it.from, it.to, e).vec3();
    Transform& tr = transformOf(p);
    if (it.kind == Kind::Move && tr.object().parent())
      tr.setPosition(v);
    else
      tr.setLocalPosition(v);
    return true;
  }

  // Advances one tween by dt; true once its last loop has ended.
  bool advance(Item& it, void* p, float dt) {
    if (!it.started) {
      if (it.delay > dt) {
        it.delay -= dt;
        return false;
      }
      dt -= it.delay;
      it.delay = 0;
      begin(it, p);
    }
    const bool endless = it.loops < 0;
    if (it.duration <= 0.0f) {
      // Every pass takes no time: a counted tween ends at once, an endless one holds its end.
      if (!endless) {
        finish(it, p);
        return true;
      }
      apply(it, p, 1.0f);
      return false;
    }
    it.elapsed += dt;
    if (it.elapsed >= it.duration) {
      const double passes = std::floor(static_cast<double>(it.elapsed) / it.duration);
      if (!endless && it.loopsDone + passes >= it.loops) {
        finish(it, p);
        return true;
      }
      if (endless)
        it.loopsDone = (it.loopsDone + static_cast<int>(std::fmod(passes, 2.0))) & 1;
      else
        it.loopsDone += static_cast<int>(passes);
      it.elapsed = static_cast<float>(it.elapsed - passes * it.duration);
      if (!(it.elapsed >= 0.0f && it.elapsed < it.duration)) it.elapsed = 0.0f;
      if (it.kind == Kind::Shake) beginShakePass(it);
    }
    float t = it.elapsed * it.perSecond;
    if (t > 1.0f) t = 1.0f;
    if (turnsBack(it) && (it.loopsDone & 1)) t = 1.0f - t;
    apply(it, p, t);
    return false;
  }

  // A shake has no way back: every pass of it swings out and returns to the start.
  static bool turnsBack(const Item& it) { return it.loopType == LoopType::BackAndForth && it.kind != Kind::Shake; }

  // The last pass's end: a back-and-forth tween with an even loop count ends at its start.
  void finish(Item& it, void* p) {
    const bool backAtStart = turnsBack(it) && ((it.loops - 1) & 1);
    apply(it, p, backAtStart ? 0.0f : 1.0f);
  }

  // --- Creation -------------------------------------------------------------------

  std::uint32_t create(Kind kind, SlotId target, Value4 value, float duration) {
    Item it;
    it.target = target;
    it.kind = kind;
    if (!std::isfinite(duration) || duration < 0.0f) {
      Log::warn("tween: duration " + std::to_string(duration) + " is not a time; the tween ends at once");
      duration = 0.0f;
    }
    it.duration = duration;
    it.perSecond = duration > 0.0f ? 1.0f / duration : 0.0f;
    if (!finite(value)) {
      // A broken end value must not poison the transform: hold the start instead.
      Log::warn("tween: end value is not finite; the target keeps its value");
      value = {};
      it.holds = true;
    }
    it.to = value;
    it.slot = allocSlot();
    slots[it.slot].dense = static_cast<std::uint32_t>(items.size());
    items.push_back(it);
    ++live;
    return it.slot;
  }
};

// --- Tween handle -------------------------------------------------------------------

#define FIZZ_TWEEN_ITEM() (engine_ ? engine_->impl_->find(index_, generation_) : nullptr)

Tween& Tween::delay(float seconds) {
  if (auto* it = FIZZ_TWEEN_ITEM())
    if (!it->started) it->delay = (std::isfinite(seconds) && seconds > 0.0f) ? seconds : 0.0f;
  return *this;
}

Tween& Tween::loops(int count, LoopType type) {
  if (auto* it = FIZZ_TWEEN_ITEM()) {
    it->loops = count < 0 ? -1 : (count == 0 ? 1 : count);
    it->loopType = type;
  }
  return *this;
}

Tween& Tween::ease(Ease e) {
  if (auto* it = FIZZ_TWEEN_ITEM()) it->ease = e;
  return *this;
}

Tween& Tween::relative(bool on) {
  if (auto* it = FIZZ_TWEEN_ITEM())
    if (!it->started && it->kind != Kind::Shake && it->kind != Kind::RotateBy) it->relative = on;
  return *this;
}

Tween& Tween::onComplete(TweenCallback fn) {
  if (FIZZ_TWEEN_ITEM()) engine_->impl_->slots[index_].onComplete = std::move(fn);
  return *this;
}

bool Tween::alive() const { return FIZZ_TWEEN_ITEM() != nullptr; }

void Tween::kill() {
  if (auto* it = FIZZ_TWEEN_ITEM()) engine_->impl_->release(*it);
}

#undef FIZZ_TWEEN_ITEM

// --- Engine ---------------------------------------------------------------------------

TweenEngine::TweenEngine() : impl_(std::make_unique<Impl>()) {
  // Room for the tweens a busy scene has at once, so a frame that starts
  // one allocates nothing.
  impl_->items.reserve(kReservedTweens);
  impl_->slots.reserve(kReservedTweens);
  impl_->freeSlots.reserve(kReservedTweens);
}
TweenEngine::~TweenEngine() = default;

Tween TweenEngine::move(SceneObject& target, Vec3 end, float duration) {
  const std::uint32_t s = impl_->create(Kind::Move, target.slotId(), Value4::of(end), duration);
  return Tween(this, s, impl_->slots[s].generation);
}

Tween TweenEngine::moveAxis(SceneObject& target, Axis axis, float end, float duration) {
  const std::uint32_t s = impl_->create(Kind::MoveAxis, target.slotId(), {{end, 0, 0, 0}}, duration);
  impl_->items.back().axis = axis;
  return Tween(this, s, impl_->slots[s].generation);
}

Tween TweenEngine::localMove(SceneObject& target, Vec3 end, float duration) {
  const std::uint32_t s = impl_->create(Kind::LocalMove, target.slotId(), Value4::of(end), duration);
  return Tween(this, s, impl_->slots[s].generation);
}

Tween TweenEngine::localMoveAxis(SceneObject& target, Axis axis, float end, float duration) {
  const std::uint32_t s = impl_->create(Kind::LocalMoveAxis, target.slotId(), {{end, 0, 0, 0}}, duration);
  impl_->items.back().axis = axis;
  return Tween(this, s, impl_->slots[s].generation);
}

Tween TweenEngine::rotate(SceneObject& target, Vec3 endEuler, float duration) {
  const std::uint32_t s = impl_->create(Kind::Rotate, target.slotId(), Value4::of(endEuler), duration);
  return Tween(this, s, impl_->slots[s].generation);
}

Tween TweenEngine::localRotate(SceneObject& target, Vec3 endEuler, float duration) {
  const std::uint32_t s = impl_->create(Kind::LocalRotate, target.slotId(), Value4::of(endEuler), duration);
  return Tween(this, s, impl_->slots[s].generation);
}

Tween TweenEngine::rotateBy(SceneObject& target, Vec3 deltaEuler, float duration) {
  const std::uint32_t s = impl_->create(Kind::RotateBy, target.slotId(), Value4::of(deltaEuler), duration);
  return Tween(this, s, impl_->slots[s].generation);
}

Tween TweenEngine::scale(SceneObject& target, Vec3 end, float duration) {
  const std::uint32_t s = impl_->create(Kind::Scale, target.slotId(), Value4::of(end), duration);
  return Tween(this, s, impl_->slots[s].generation);
}

Tween TweenEngine::scaleAxis(SceneObject& target, Axis axis, float end, float duration) {
  const std::uint32_t s = impl_->create(Kind::ScaleAxis, target.slotId(), {{end, 0, 0, 0}}, duration);
  impl_->items.back().axis = axis;
  return Tween(this, s, impl_->slots[s].generation);
}

Tween TweenEngine::shakePosition(SceneObject& target, float duration, Vec3 strength, int vibrato, float randomness,
                                 bool fadeOut) {
  const std::uint32_t s = impl_->create(Kind::Shake, target.slotId(), Value4::of(strength), duration);
  Impl::Item& it = impl_->items.back();
  it.fadeOut = fadeOut;
  auto& sh = impl_->slots[s].x.shake;
  sh.randomness = std::isfinite(randomness) ? std::fmin(std::fabs(randomness), 180.0f) : 0.0f;
  // `vibrato` shakes per second; at least two runs, so even a short shake swings out once and comes back.
  const float runs = std::round(static_cast<float>(vibrato > 0 ? vibrato : 1) * it.duration);
  sh.segments = runs < 2.0f ? 2 : (runs > 100000.0f ? 100000 : static_cast<std::int32_t>(runs));
  return Tween(this, s, impl_->slots[s].generation);
}

Tween TweenEngine::localJump(SceneObject& target, Vec3 end, float height, int count, float duration) {
  const std::uint32_t s = impl_->create(Kind::Jump, target.slotId(), Value4::of(end), duration);
  auto& jump = impl_->slots[s].x.jump;
  jump.height = std::isfinite(height) ? height : 0.0f;
  jump.count = count > 0 ? count : 0;
  return Tween(this, s, impl_->slots[s].generation);
}

Tween TweenEngine::color(Sprite& target, Color end, float duration) {
  const std::uint32_t s = impl_->create(Kind::SpriteColor, target.slotId(), Value4::of(end), duration);
  return Tween(this, s, impl_->slots[s].generation);
}

Tween TweenEngine::color(UiImage& target, Color end, float duration) {
  const std::uint32_t s = impl_->create(Kind::ImageColor, target.slotId(), Value4::of(end), duration);
  return Tween(this, s, impl_->slots[s].generation);
}

void TweenEngine::pauseAll(const SceneObject& target) {
  const SlotId id = target.slotId();
  for (auto& it : impl_->items)
    if (!it.dead && it.target == id && onTransform(it.kind)) impl_->release(it);
}

void TweenEngine::dropDead() {
  if (impl_->updating) {
    const SlotTable& table = SlotTable::instance();
    for (auto& it : impl_->items)
      if (!it.dead && !table.get(it.target)) impl_->release(it);
    return;
  }
  impl_->compact(true);
}

void TweenEngine::update(float dt) {
  Impl& m = *impl_;
  if (m.updating) return;  // a callback stepping the tweens again would step them twice
  if (!std::isfinite(dt) || dt < 0.0f) dt = 0.0f;
  m.updating = true;
  const SlotTable& table = SlotTable::instance();
  // Only the records that exist now take part; callbacks may append more.
  const std::size_t n = m.items.size();
  std::size_t w = 0;
  for (std::size_t r = 0; r < n; ++r) {
    Impl::Item& it = m.items[r];
    if (it.dead) continue;
    void* target = table.get(it.target);
    if (!target) {
      m.release(it);  // dies with its target, without its callback
      continue;
    }
    if (dt > 0.0f && !Impl::stepPlainMove(it, target, dt) && m.advance(it, target, dt)) {
      TweenCallback done = std::move(m.slots[it.slot].onComplete);
      m.release(it);
      if (done) {
        // `it` may dangle from here on: the callback can grow the pool.
        try {
          done();
        } catch (const std::exception& e) {
          Log::error(std::string("tween: completion callback failed: ") + e.what());
        } catch (...) {
          Log::error("tween: completion callback failed");
        }
      }
      continue;
    }
    if (w != r) {
      m.items[w] = m.items[r];
      m.slots[m.items[w].slot].dense = static_cast<std::uint32_t>(w);
    }
    ++w;
  }
  // Close the gap before the tweens made during the pass, keeping their order.
  for (std::size_t r = n; r < m.items.size(); ++r) {
    if (m.items[r].dead) continue;
    if (w != r) {
      m.items[w] = m.items[r];
      m.slots[m.items[w].slot].dense = static_cast<std::uint32_t>(w);
    }
    ++w;
  }
  m.items.resize(w);
  m.updating = false;
}

void TweenEngine::clear() {
  for (auto& it : impl_->items)
    if (!it.dead) impl_->release(it);
  if (!impl_->updating) impl_->items.clear();
}

std::size_t TweenEngine::activeCount() const { return impl_->live; }

void TweenEngine::setRandom(std::function<float()> uniform01) { impl_->random = std::move(uniform01); }

}  // namespace fizz
