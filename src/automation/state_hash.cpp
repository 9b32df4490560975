// FNV-1a over the state in a fixed order: objects depth first in scene
// order (hidden ones too), then classes by name. Floats are hashed by their
// bits, so the hash tells apart values that print alike.
#include "automation/state_hash.h"

#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>

#include "engine/collider.h"
#include "engine/component_types.h"
#include "engine/engine.h"
#include "engine/post_queue.h"
#include "engine/backend/scene_file.h"
#include "engine/script.h"

namespace fizz {

namespace {
class Fnv {
 public:
  void bytes(const void* p, std::size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (std::size_t i = 0; i < n; ++i) {
      h_ ^= b[i];
      h_ *= 0x100000001b3ull;
    }
  }
  void text(const std::string& s) {
    const std::uint64_t n = s.size();
    bytes(&n, sizeof n);
    bytes(s.data(), s.size());
  }
  template <class T>
  void value(T v) {
    bytes(&v, sizeof v);
  }
  void vec(Vec3 v) {
    value(v.x);
    value(v.y);
    value(v.z);
  }
  std::uint64_t result() const { return h_; }

 private:
  std::uint64_t h_ = 0xcbf29ce484222325ull;
};
}  // namespace

std::uint64_t stateHash(const Engine& engine) {
  Fnv h;
  h.value(engine.time().frameCount);
  h.value(engine.time().time);
  h.value(engine.time().timeScale);
  h.value(engine.posts().ranCount());  // calls posted from other threads (the ad network's events)
  h.text(engine.sceneName());
  h.value(const_cast<Engine&>(engine).random().state());
  engine.forEachObject([&](SceneObject& o) {
    h.text(o.name());
    h.value(static_cast<std::uint8_t>(o.activeSelf() | o.activeInHierarchy() << 1 | o.pendingDestroy() << 2));
    h.value(static_cast<std::uint64_t>(o.childCount()));  // the same bytes on 32-bit builds (the browser's)
    const Transform& t = o.transform();
    h.vec(t.localPosition());
    h.vec(t.rawLocalEulerAngles());
    h.vec(t.localScale());
    for (auto& c : o.components()) {
      h.text(c->typeName());
      h.value(c->enabled());
      if (const ComponentType* type = componentTypeOf(*c))
        for (const ComponentField& f : type->fields)
          if (f.hashed) h.text(f.write(*c).dump());
    }
  });
  for (auto& [name, desc] : ScriptRegistry::instance().classes()) {
    if (desc->state.empty()) continue;
    h.text(name);
    for (const FieldDesc& f : desc->state) {
      h.text(f.name);
      h.text(fieldToJson(f, nullptr).dump());
    }
  }
  return h.result();
}

std::string hashText(std::uint64_t hash) {
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(hash));
  return buf;
}

}  // namespace fizz
