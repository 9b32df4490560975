// The load context of a scene file: its errors (file, JSON pointer,
// reason), the checked readers of plain values, and the references that
// wait until the whole tree is read.
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/backend/scene_file.h"
#include "engine/engine.h"
#include "engine/object.h"

namespace fizz {

using nlohmann::json;

// Collects load errors, checks JSON values against the type a field wants, and links references by
// path once the objects exist. Each reader reports its own failure and writes its output only when
// the whole value has passed, so callers can keep a default there. deferRef is called while the
// tree is being built, and resolveRefs afterwards with the finished roots. The error list stops at
// 50 entries; later errors are dropped without notice.
void LoadContext::error(const std::string& pointer, const std::string& reason) {
  if (errors_.size() < 50) errors_.push_back({file_, pointer, reason});
}

bool LoadContext::readFloat(const json& j, const std::string& ptr, float& out) {
  if (!j.is_number()) {
    error(ptr, "expected a number, found " + jsonKind(j));
    return false;
  }
  const double d = j.get<double>();
  // The check must follow the narrowing: 1e39 is finite as a double but beyond the largest float,
  // about 3.4e38, and becomes infinity here.
  const float f = static_cast<float>(d);
  if (!std::isfinite(f)) {
    error(ptr, "number out of range");
    return false;
  }
  out = f;
  return true;
}

bool LoadContext::readInt(const json& j, const std::string& ptr, int& out) {
  // The stored type decides, not the value, so 3.0 is refused although it is whole.
  if (!j.is_number_integer()) {
    const std::string kind = jsonKind(j);
    // An integer literal too long for 64 bits, such as 99999999999999999999, is stored as floating
    // point and ends up here. Recognising the wording of jsonKind gives it the range message
    // instead of a complaint about its type.
    error(ptr, kind == "a whole number out of range" ? "whole number out of range"
                                                     : "expected a whole number, found " + kind);
    return false;
  }
  const auto v = j.get<std::int64_t>();
  if (v < INT32_MIN || v > INT32_MAX) {
    error(ptr, "whole number out of range");
    return false;
  }
  out = static_cast<int>(v);
  return true;
}

bool LoadContext::readBool(const json& j, const std::string& ptr, bool& out) {
  if (!j.is_boolean()) {
    error(ptr, "expected true or false, found " + jsonKind(j));
    return false;
  }
  out = j.get<bool>();
  return true;
}

bool LoadContext::readString(const json& j, const std::string& ptr, std::string& out) {
  if (!j.is_string()) {
    error(ptr, "expected a text, found " + jsonKind(j));
    return false;
  }
  out = j.get<std::string>();
  return true;
}

bool LoadContext::readVec2(const json& j, const std::string& ptr, Vec2& out) {
  if (!j.is_array() || j.size() != 2) {
    error(ptr, "expected [x, y], found " + jsonKind(j));
    return false;
  }
  // Filled aside, so a bad y does not leave a new x in the output. The first bad component ends
  // the read, giving one error per vector.
  Vec2 v;
  if (!readFloat(j[0], ptr + "/0", v.x) || !readFloat(j[1], ptr + "/1", v.y)) return false;
  out = v;
  return true;
}

bool LoadContext::readVec3(const json& j, const std::string& ptr, Vec3& out) {
  if (!j.is_array() || (j.size() != 2 && j.size() != 3)) {
    error(ptr, "expected [x, y] or [x, y, z], found " + jsonKind(j));
    return false;
  }
  Vec3 v;
  if (!readFloat(j[0], ptr + "/0", v.x) || !readFloat(j[1], ptr + "/1", v.y)) return false;
  // With two numbers, z is the default of a new Vec3, not the z that the output held before.
  if (j.size() == 3 && !readFloat(j[2], ptr + "/2", v.z)) return false;
  out = v;
  return true;
}

bool LoadContext::readColor(const json& j, const std::string& ptr, Color& out) {
  if (j.is_string()) {
    const std::string s = j.get<std::string>();
    auto hex = [](char c) -> int {
      if (c >= '0' && c <= '9') return c - '0';
      if (c >= 'a' && c <= 'f') return c - 'a' + 10;
      if (c >= 'A' && c <= 'F') return c - 'A' + 10;
      return -1;
    };
    if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
      float ch[4] = {1, 1, 1, 1};
      // Each step takes the two digits after the '#' at i + 1 and i + 2. Seven characters give i =
      // 0, 2, 4 and leave alpha at 1; nine add i = 6 for alpha. For "#ff8000" the green pair is 8
      // * 16 + 0 = 128, stored as 128 / 255, about 0.502.
      for (std::size_t i = 0; i + 1 < s.size(); i += 2) {
        const int hi = hex(s[i + 1]), lo = hex(s[i + 2]);
        if (hi < 0 || lo < 0) {
          error(ptr, "bad colour \"" + s + "\"");
          return false;
        }
        ch[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
      }
      out = {ch[0], ch[1], ch[2], ch[3]};
      return true;
    }
    error(ptr, "a colour is \"#rrggbb\", \"#rrggbbaa\" or [r, g, b, a], not \"" + s + "\"");
    return false;
  }
  if (!j.is_array() || (j.size() != 3 && j.size() != 4)) {
    error(ptr, "expected a colour [r, g, b] or [r, g, b, a], found " + jsonKind(j));
    return false;
  }
  Color c;
  if (!readFloat(j[0], ptr + "/0", c.r) || !readFloat(j[1], ptr + "/1", c.g) || !readFloat(j[2], ptr + "/2", c.b))
    return false;
  // Numbers in an array are taken as they are, neither divided by 255 nor clamped.
  if (j.size() == 4 && !readFloat(j[3], ptr + "/3", c.a)) return false;
  out = c;
  return true;
}

void LoadContext::deferRef(std::string path, std::string pointer, SceneObject*, std::function<bool(SceneObject*)> set) {
  // The prefab root is taken from the stack now, because the stack has been unwound by the time
  // references are resolved. The null entry on top before a prefab's root exists is stored as no
  // root.
  refs_.push_back({std::move(path), std::move(pointer), prefabStack.empty() ? nullptr : prefabStack.back(),
                   std::move(set)});
}

void LoadContext::resolveRefs(const std::vector<SceneObject*>& roots) {
  for (PendingRef& r : refs_) {
    SceneObject* found = nullptr;
    std::string_view path = r.path;
    if (path.rfind("./", 0) == 0) {
      if (!r.prefabRoot) {
        error(r.pointer, "\"" + r.path + "\": a \"./\" path is only meaningful inside a prefab");
        continue;
      }
      // "./" alone is the prefab's root itself; "./Arm/Hand" looks up "Arm/Hand" below it.
      found = path.size() == 2 ? r.prefabRoot : r.prefabRoot->findChild(path.substr(2));
    } else {
      // The leading slash is optional. "/Ship/Gun/Tip" splits into the root name "Ship" and the
      // rest "Gun/Tip", which findChild looks up below that root.
      if (!path.empty() && path.front() == '/') path.remove_prefix(1);
      const std::size_t slash = path.find('/');
      const std::string_view first = path.substr(0, slash);
      auto tryRoot = [&](SceneObject* root) {
        // The first hit wins. A root with the right name but without the rest of the path leaves
        // found null, so a later root of the same name still gets its turn.
        if (found || root->name() != first) return;
        found = slash == std::string_view::npos ? root : root->findChild(path.substr(slash + 1));
      };
      // The new roots come before the engine's surviving ones, so a scene's own object wins over a
      // survivor at the same path.
      for (SceneObject* root : roots) tryRoot(root);
      for (auto& root : engine_.roots())
        if (root->survivesLoads()) tryRoot(root.get());
    }
    if (!found) {
      error(r.pointer, "no object at \"" + r.path + "\"");
      continue;
    }
    // The setter decides whether the object fits; false means it has nothing the field accepts.
    if (!r.set(found)) error(r.pointer, "the object at \"" + r.path + "\" is not of the kind this field needs");
  }
  refs_.clear();
}

}  // namespace fizz
