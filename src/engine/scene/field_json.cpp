// Field values to and from JSON: scene files' wired fields, the driver's
// "get" and "set", class-level state in the state hash.
#include <nlohmann/json.hpp>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/backend/scene_file.h"
#include "engine/script.h"

namespace fizz {

using nlohmann::json;

// Reads and writes fields as JSON, with a FieldDesc giving the type and address of each one.
// fieldFromJson hands plain values to the checked readers of the LoadContext, which report
// mistakes themselves. References to objects and components are queued with deferRef and set when
// resolveRefs runs, so a true result for them can mean queued, not yet linked. fieldToJson goes
// the other way and writes a reference as an object path. jsonKind words the "found ..." part of
// the error messages.
std::string jsonKind(const json& j) {
  switch (j.type()) {
    case json::value_t::null: return "null";
    case json::value_t::boolean: return "a boolean";
    case json::value_t::string: return "a text";
    case json::value_t::array: return "an array";
    case json::value_t::object: return "an object";
    case json::value_t::number_float: {
      // Whole numbers too large for 64 bits arrive as floating point.
      const double d = j.get<double>();
      // From 2^53 up every double is a whole number, so 1e20 is reported as out of range, while
      // 2.5 and also 3.0, stored as floating point because of its decimal point, count as having a
      // fraction. readInt compares its result with the first text literally, so the two must
      // change together.
      return std::abs(d) >= 9007199254740992.0 && std::floor(d) == d ? "a whole number out of range"
                                                                      : "a number with a fraction";
    }
    case json::value_t::discarded: return "nothing";
    default: return "a number";
  }
}

// --- Fields ------------------------------------------------------------------------------

bool fieldFromJson(const FieldDesc& f, void* owner, const json& v, const std::string& ptr, LoadContext& ctx) {
  // The address is untyped, so each cast below relies on f.type naming the exact C++ type stored
  // there. The readers write only on success: a single plain value that is refused leaves the
  // field as it was.
  void* at = f.address(owner);
  switch (f.type) {
    case FieldType::Bool: return ctx.readBool(v, ptr, *static_cast<bool*>(at));
    case FieldType::Int: return ctx.readInt(v, ptr, *static_cast<int*>(at));
    case FieldType::Float: return ctx.readFloat(v, ptr, *static_cast<float*>(at));
    case FieldType::String: return ctx.readString(v, ptr, *static_cast<std::string*>(at));
    case FieldType::Vec2: return ctx.readVec2(v, ptr, *static_cast<Vec2*>(at));
    case FieldType::Vec3: return ctx.readVec3(v, ptr, *static_cast<Vec3*>(at));
    case FieldType::Color: return ctx.readColor(v, ptr, *static_cast<Color*>(at));
    case FieldType::Clip: return ctx.readString(v, ptr, static_cast<SoundClip*>(at)->name);
    case FieldType::Art: return ctx.readString(v, ptr, static_cast<Art*>(at)->path);
    case FieldType::FloatList:
    case FieldType::IntList:
    case FieldType::Vec3List:
    case FieldType::StringList:
    case FieldType::ClipList: {
      if (!v.is_array()) {
        ctx.error(ptr, "expected an array, found " + jsonKind(v));
        return false;
      }
      bool ok = true;
      // A bad element does not stop the loop, so each one gets its own error with its index in the
      // pointer. The default is stored in its place to keep later elements at their index: [1,
      // "a", 3] into a FloatList gives 1, 0, 3 and a false result.
      for (std::size_t i = 0; i < v.size(); ++i) {
        const std::string p = ptr + "/" + std::to_string(i);
        if (f.type == FieldType::FloatList) {
          float x = 0;
          ok &= ctx.readFloat(v[i], p, x);
          // The old contents go when the first element is stored, so the new values replace them
          // instead of being appended.
          if (i == 0) static_cast<std::vector<float>*>(at)->clear();
          static_cast<std::vector<float>*>(at)->push_back(x);
        } else if (f.type == FieldType::IntList) {
          int x = 0;
          ok &= ctx.readInt(v[i], p, x);
          if (i == 0) static_cast<std::vector<int>*>(at)->clear();
          static_cast<std::vector<int>*>(at)->push_back(x);
        } else if (f.type == FieldType::Vec3List) {
          Vec3 x;
          ok &= ctx.readVec3(v[i], p, x);
          if (i == 0) static_cast<std::vector<Vec3>*>(at)->clear();
          static_cast<std::vector<Vec3>*>(at)->push_back(x);
        } else if (f.type == FieldType::StringList) {
          std::string x;
          ok &= ctx.readString(v[i], p, x);
          if (i == 0) static_cast<std::vector<std::string>*>(at)->clear();
          static_cast<std::vector<std::string>*>(at)->push_back(x);
        } else {
          SoundClip x;
          ok &= ctx.readString(v[i], p, x.name);
          if (i == 0) static_cast<std::vector<SoundClip>*>(at)->clear();
          static_cast<std::vector<SoundClip>*>(at)->push_back(x);
        }
      }
      return ok;
    }
    case FieldType::Object:
    case FieldType::Component:
    case FieldType::ObjectList:
    case FieldType::ComponentList: {
      const bool list = f.type == FieldType::ObjectList || f.type == FieldType::ComponentList;
      // Paths are collected first and queued afterwards, so a list with an unreadable entry queues
      // none of its references.
      std::vector<std::pair<std::string, std::string>> paths;  // path, pointer
      if (list) {
        if (!v.is_array()) {
          ctx.error(ptr, "expected an array of object paths, found " + jsonKind(v));
          return false;
        }
        // The list gets its full length now because the deferred setters below write by index,
        // after this call has returned.
        f.ref.resize(owner, v.size());
        for (std::size_t i = 0; i < v.size(); ++i) {
          if (v[i].is_null()) {
            // A null entry keeps its place as an empty path, which the queueing loop skips. In
            // ["A", null, "B"] the object B therefore still goes to index 2.
            paths.push_back({"", ptr + "/" + std::to_string(i)});
            continue;
          }
          std::string s;
          if (!ctx.readString(v[i], ptr + "/" + std::to_string(i), s)) return false;
          paths.push_back({s, ptr + "/" + std::to_string(i)});
        }
      } else {
        if (v.is_null()) {
          // Null clears the reference at once, since there is no path to look up.
          f.ref.set(owner, 0, nullptr);
          return true;
        }
        std::string s;
        if (!ctx.readString(v, ptr, s)) return false;
        paths.push_back({s, ptr});
      }
      // The owner may be a script whose handle must be checked at resolve time.
      Handle<Component> ownerHandle;
      // The void pointer must have been made from a Script*, as the cast back adjusts nothing;
      // passing a pointer to a derived or base type could give a wrong address. A null owner gets
      // no handle, and the setter then skips the liveness check.
      if (owner) ownerHandle = static_cast<Component*>(static_cast<Script*>(owner));
      for (std::size_t i = 0; i < paths.size(); ++i) {
        if (paths[i].first.empty()) continue;
        const bool isObject = f.isObjectRef();
        // The setter keeps this pointer, not a copy of the description, so the FieldDesc must stay
        // alive and in place until resolveRefs has run.
        const FieldDesc* field = &f;
        ctx.deferRef(paths[i].first, paths[i].second, nullptr,
                     [field, ownerHandle, owner, i, isObject, hasOwner = owner != nullptr](SceneObject* target) {
                       // The raw owner pointer may dangle by now, so the handle is tested before
                       // any use of it. True is returned because a vanished owner is no mistake in
                       // the file; false would make resolveRefs report a wrong kind of object.
                       if (hasOwner && !ownerHandle) return true;  // script gone meanwhile
                       if (isObject) {
                         field->ref.set(owner, i, target);
                         return true;
                       }
                       // A component reference names only the object. The first component in the
                       // object's order that the field accepts is taken, so a second one of the
                       // same kind cannot be reached by path.
                       for (auto& c : target->components())
                         if (field->ref.accepts(c.get())) {
                           field->ref.set(owner, i, c.get());
                           return true;
                         }
                       return false;
                     });
      }
      return true;
    }
  }
  return false;
}

json fieldToJson(const FieldDesc& f, void* owner) {
  // The inverse of fieldFromJson, relying on the same match between f.type and the stored type.
  // Floats are widened to double, so 0.1f is written as 0.10000000149011612 and reads back to the
  // same float.
  void* at = f.address(owner);
  auto vec3 = [](Vec3 v) { return json::array({v.x, v.y, v.z}); };
  switch (f.type) {
    case FieldType::Bool: return *static_cast<bool*>(at);
    case FieldType::Int: return *static_cast<int*>(at);
    case FieldType::Float: return *static_cast<float*>(at);
    case FieldType::String: return *static_cast<std::string*>(at);
    case FieldType::Vec2: return json::array({static_cast<Vec2*>(at)->x, static_cast<Vec2*>(at)->y});
    case FieldType::Vec3: return vec3(*static_cast<Vec3*>(at));
    case FieldType::Color: {
      const Color& c = *static_cast<Color*>(at);
      // Colours come out as four numbers even if they were read from a "#rrggbb" text, so alpha is
      // written too.
      return json::array({c.r, c.g, c.b, c.a});
    }
    case FieldType::Clip: return static_cast<SoundClip*>(at)->name;
    case FieldType::Art: return static_cast<Art*>(at)->path;
    case FieldType::FloatList: return *static_cast<std::vector<float>*>(at);
    case FieldType::IntList: return *static_cast<std::vector<int>*>(at);
    case FieldType::StringList: return *static_cast<std::vector<std::string>*>(at);
    case FieldType::Vec3List: {
      json a = json::array();
      for (Vec3 v : *static_cast<std::vector<Vec3>*>(at)) a.push_back(vec3(v));
      return a;
    }
    case FieldType::ClipList: {
      json a = json::array();
      for (auto& c : *static_cast<std::vector<SoundClip>*>(at)) a.push_back(c.name);
      return a;
    }
    case FieldType::Object:
    case FieldType::Component:
    case FieldType::ObjectList:
    case FieldType::ComponentList: {
      auto pathOf = [&](void* p) -> json {
        if (!p) return nullptr;
        // ref.get has to hand out a SceneObject pointer for object references and a Component
        // pointer otherwise, because a cast from void* cannot correct a mismatch.
        if (f.isObjectRef()) return static_cast<SceneObject*>(p)->path();
        // The path of the owning object stands for the component; which of its components was
        // meant is not recorded.
        return static_cast<Component*>(p)->object().path();
      };
      // A single reference is slot 0 of the same accessor that lists use, matching the set call in
      // fieldFromJson.
      if (f.type == FieldType::Object || f.type == FieldType::Component) return pathOf(f.ref.get(owner, 0));
      json a = json::array();
      const std::size_t n = f.ref.size(owner);
      for (std::size_t i = 0; i < n; ++i) a.push_back(pathOf(f.ref.get(owner, i)));
      return a;
    }
  }
  return nullptr;
}

}  // namespace fizz
