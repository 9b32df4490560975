// Overlap detection on Box2D's dynamic tree. Each collider keeps a proxy
// across frames (moved, not rebuilt), shapes are rebuilt from the transform
// every frame and checked before they reach Box2D: a non-finite or
// degenerate shape is reported once and left out.
#include "motion/physics.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <unordered_map>
#include <vector>

#include <box2d/b2_circle_shape.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_dynamic_tree.h>
#include <box2d/b2_polygon_shape.h>

#include "engine/collider.h"
#include "engine/engine.h"
#include "engine/log.h"

namespace fizz {
namespace {
std::uint64_t keyOf(SlotId id) { return (std::uint64_t{id.generation} << 32) | id.index; }
constexpr float kMinExtent = 1e-4f;  // smaller boxes and circles are refused
}  // namespace

struct Physics::Impl {
  struct Entry {
    Handle<Collider> collider;
    SceneObject* object = nullptr;
    int proxy = -1;
    bool circle = false;
    bool trigger = false;
    bool body = false;
    b2PolygonShape poly;
    b2CircleShape round;
    b2Transform xf{b2Vec2(0, 0), b2Rot(0)};
    float hx = 0, hy = 0;   // a box's half extents (its core, without Box2D's skin)
    std::size_t order = 0;  // scene order this frame
    std::uint64_t seenFrame = 0;
    const b2Shape* shape() const { return circle ? static_cast<const b2Shape*>(&round) : &poly; }
    // Back to a new entry's values, for a reused node; the shapes are
    // rebuilt by buildShape (assigning a fresh Entry would copy Box2D's
    // uninitialised vertex arrays).
    void reset() {
      collider = {};
      object = nullptr;
      proxy = -1;
      circle = trigger = body = false;
      xf = b2Transform{b2Vec2(0, 0), b2Rot(0)};
      hx = hy = 0;
      order = 0;
      seenFrame = 0;
    }
  };

  // Pair keys of last frame's and this frame's overlaps. Open addressing
  // with 0 as the empty key; the tables keep their size, so a steady frame
  // allocates nothing and nothing is sorted.
  class PairSet {
   public:
    void clear() {
      std::fill(keys_.begin(), keys_.end(), 0);
      size_ = 0;
    }
    std::size_t size() const { return size_; }
    bool contains(std::uint64_t k) const {
      if (keys_.empty()) return false;
      for (std::size_t i = k & mask_;; i = (i + 1) & mask_) {
        if (keys_[i] == k) return true;
        if (keys_[i] == 0) return false;
      }
    }
    void insert(std::uint64_t k) {
      if ((size_ + 1) * 2 > keys_.size()) grow();
      for (std::size_t i = k & mask_;; i = (i + 1) & mask_) {
        if (keys_[i] == k) return;
        if (keys_[i] == 0) {
          keys_[i] = k;
          ++size_;
          return;
        }
      }
    }

   private:
    void grow() {
      std::vector<std::uint64_t> old;
      old.swap(keys_);
      keys_.assign(old.empty() ? 64 : old.size() * 2, 0);
      mask_ = keys_.size() - 1;
      size_ = 0;
      for (std::uint64_t k : old)
        if (k) insert(k);
    }
    std::vector<std::uint64_t> keys_;
    std::size_t mask_ = 0;
    std::size_t size_ = 0;
  };

  b2DynamicTree tree;
  using Entries = std::unordered_map<std::uint64_t, Entry>;
  Entries entries;
  // Map nodes of colliders that went away, kept for the next ones that come
  // (a collider shown or switched on), so that does not allocate.
  std::vector<Entries::node_type> spare;

  std::pair<Entries::iterator, bool> entryFor(std::uint64_t key) {
    if (auto it = entries.find(key); it != entries.end()) return {it, false};
    if (spare.empty()) return entries.try_emplace(key);
    Entries::node_type node = std::move(spare.back());
    spare.pop_back();
    node.key() = key;
    node.mapped().reset();
    auto r = entries.insert(std::move(node));
    return {r.position, true};
  }
  Entries::iterator drop(Entries::iterator it) {
    auto next = std::next(it);
    spare.push_back(entries.extract(it));
    return next;
  }
  std::vector<Entry*> frameOrder;
  std::vector<Entry*> triggers;  // the entries that query the tree
  std::vector<Collider*> colliders;
  PairSet overlaps;
  PairSet current;
  std::vector<Touch> began;
  std::vector<std::pair<std::pair<std::size_t, std::size_t>, Touch>> beganSorted;
  std::uint64_t frame = 0;

  static std::uint64_t pairKey(const Entry& a, const Entry& b) {
    // Both slots with their generations, so a reused slot is a new pair.
    std::uint64_t x = keyOf(a.collider.id()), y = keyOf(b.collider.id());
    if (x > y) std::swap(x, y);
    const std::uint64_t k = x * 0x9E3779B97F4A7C15ull ^ (y + 0x632BE59BD9B4E019ull + (x << 6) + (x >> 2));
    return k ? k : 1;  // 0 marks an empty place in a PairSet
  }

  // Whether two shapes overlap as Box2D's test finds it (each polygon with
  // its skin of b2_polygonRadius). Two boxes turned alike, the common case,
  // are compared as rounded rectangles in the first one's frame.
  static bool overlap(const Entry& a, const Entry& b) {
    if (!a.circle && !b.circle && a.xf.q.s == b.xf.q.s && a.xf.q.c == b.xf.q.c) {
      const b2Vec2 d = b2MulT(a.xf.q, b.xf.p - a.xf.p);
      const float gx = std::fmax(0.0f, std::fabs(d.x) - (a.hx + b.hx));
      const float gy = std::fmax(0.0f, std::fabs(d.y) - (a.hy + b.hy));
      const float reach = 2.0f * b2_polygonRadius + 10.0f * b2_epsilon;
      return gx * gx + gy * gy < reach * reach;
    }
    return b2TestOverlap(a.shape(), 0, b.shape(), 0, a.xf, b.xf);
  }

  bool buildShape(Entry& e, Collider& c) {
    const Transform& t = c.object().transform();
    const Vec3 s = t.lossyScale();
    const float angle = t.eulerAngles().z * kDegToRad;
    const Vec3 center = t.worldMatrix().transformPoint({c.offset.x, c.offset.y, 0});
    if (!isFinite(center) || !std::isfinite(angle)) return false;
    e.xf.Set(b2Vec2(center.x, center.y), angle);
    if (auto* box = kindCast<BoxCollider>(&c)) {
      const float hx = std::fabs(box->size.x * s.x) * 0.5f, hy = std::fabs(box->size.y * s.y) * 0.5f;
      if (!std::isfinite(hx) || !std::isfinite(hy) || hx < kMinExtent || hy < kMinExtent) return false;
      e.circle = false;
      e.hx = hx;
      e.hy = hy;
      e.poly.SetAsBox(hx, hy);
      return true;
    }
    if (auto* circ = kindCast<CircleCollider>(&c)) {
      const float r = std::fabs(circ->radius) * std::fmax(std::fabs(s.x), std::fabs(s.y));
      if (!std::isfinite(r) || r < kMinExtent || circ->radius <= 0) return false;
      e.circle = true;
      e.round.m_radius = r;
      e.round.m_p.SetZero();
      return true;
    }
    return false;
  }

  b2AABB aabbOf(const Entry& e) const {
    b2AABB box;
    e.shape()->ComputeAABB(&box, e.xf, 0);
    return box;
  }
};

Physics::Physics() : impl_(std::make_unique<Impl>()) {
  // Buckets for a busy scene's colliders and a stock of spare map nodes, so
  // the colliders shown or switched on in play do not allocate their entries.
  constexpr std::size_t kColliders = 512, kSpareNodes = 64;
  Impl& m = *impl_;
  m.entries.reserve(kColliders);
  m.spare.reserve(kColliders);
  for (std::uint64_t key = 1; key <= kSpareNodes; ++key)
    m.spare.push_back(m.entries.extract(m.entries.try_emplace(key).first));
}
Physics::~Physics() = default;

void Physics::clear() {
  for (auto& [k, e] : impl_->entries)
    if (e.proxy >= 0) impl_->tree.DestroyProxy(e.proxy);
  impl_->entries.clear();
  impl_->overlaps.clear();
  impl_->current.clear();
}

std::size_t Physics::overlapCount() const { return impl_->overlaps.size(); }

const std::vector<Touch>& Physics::step(Engine& engine, float dt) {
  Impl& m = *impl_;
  ++m.frame;
  m.began.clear();
  m.frameOrder.clear();
  m.triggers.clear();

  // Falling bodies and the colliders of this frame, in scene order.
  std::size_t order = 0;
  std::vector<Collider*>& colliders = m.colliders;
  colliders.clear();
  auto visit = [&](SceneObject& o) {
    if (Body* b = o.get<Body>(); b && b->enabled() && b->gravityScale != 0 && dt > 0) {
      b->velocity.y -= kGravity * b->gravityScale * dt;
      Vec3 p = o.transform().position();
      p.x += b->velocity.x * dt;
      p.y += b->velocity.y * dt;
      if (isFinite(p)) o.transform().setPosition(p);
    }
    for (auto& c : o.components())
      if (auto* col = kindCast<Collider>(c.get()); col && col->enabled()) colliders.push_back(col);
  };
  for (const auto& root : engine.roots()) forEachLive(*root, visit);

  for (Collider* c : colliders) {
    const std::uint64_t key = keyOf(c->slotId());
    auto [it, isNew] = m.entryFor(key);
    Impl::Entry& e = it->second;
    if (!m.buildShape(e, *c)) {
      Log::warnOnce("shape:" + c->object().path(),
                    "collider on \"" + c->object().path() + "\" has a degenerate or non-finite shape; it is ignored");
      if (e.proxy >= 0) m.tree.DestroyProxy(e.proxy);
      m.drop(it);
      continue;
    }
    e.collider = c;
    e.object = &c->object();
    e.trigger = c->isTrigger;
    e.body = bodyOf(c->object()) != nullptr;
    e.order = order++;
    e.seenFrame = m.frame;
    const b2AABB box = m.aabbOf(e);
    if (isNew || e.proxy < 0) e.proxy = m.tree.CreateProxy(box, &e);
    else m.tree.MoveProxy(e.proxy, box, b2Vec2(0, 0));
    m.frameOrder.push_back(&e);
    if (e.trigger) m.triggers.push_back(&e);
  }
  // Colliders gone, switched off or on hidden objects lose their proxies and overlaps.
  for (auto it = m.entries.begin(); it != m.entries.end();) {
    if (it->second.seenFrame != m.frame) {
      if (it->second.proxy >= 0) m.tree.DestroyProxy(it->second.proxy);
      it = m.drop(it);
    } else {
      ++it;
    }
  }

  // Overlapping qualifying pairs of this frame. Every pair needs a trigger,
  // so only triggers query the tree: a trigger meets a plain collider from
  // its own side only, and two triggers once, from the one first in scene order.
  m.current.clear();
  m.beganSorted.clear();
  struct Query {
    Impl* m;
    Impl::Entry* self;
    bool QueryCallback(int proxy) {
      auto* other = static_cast<Impl::Entry*>(m->tree.GetUserData(proxy));
      if (other->trigger && other->order <= self->order) return true;
      if (other->object == self->object || !(self->body || other->body)) return true;
      if (!Impl::overlap(*self, *other)) return true;
      const std::uint64_t k = Impl::pairKey(*self, *other);
      m->current.insert(k);
      if (!m->overlaps.contains(k)) {
        const bool selfFirst = self->order < other->order;
        const Impl::Entry& a = selfFirst ? *self : *other;
        const Impl::Entry& b = selfFirst ? *other : *self;
        m->beganSorted.push_back({{a.order, b.order}, {a.collider, b.collider}});
      }
      return true;
    }
  };
  for (Impl::Entry* e : m.triggers) {
    Query q{&m, e};
    m.tree.Query(&q, m.aabbOf(*e));
  }
  std::swap(m.overlaps, m.current);
  // Touches in scene order of the pair; only frames where touches begin sort.
  if (m.beganSorted.size() > 1)
    std::sort(m.beganSorted.begin(), m.beganSorted.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& [ord, t] : m.beganSorted) m.began.push_back(t);
  return m.began;
}

}  // namespace fizz
