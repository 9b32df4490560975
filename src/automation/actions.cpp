// The operations automation applies outside the frame, each checked before
// anything changes so that a refused one leaves the game as it was (a list
// field that fails half way is the one exception: its earlier items stay).
#include "automation/actions.h"

#include <climits>

#include "automation/ads_command.h"
#include "engine/backend/scene_file.h"
#include "engine/script.h"
#include "engine/settings.h"
#include "engine/sound.h"

namespace fizz {

using nlohmann::json;

namespace {

// Reads a text member; "" with `out` set, else what is wrong.
std::string text(const json& op, const char* key, std::string& out) {
  auto it = op.find(key);
  if (it == op.end()) return std::string("missing \"") + key + "\"";
  if (!it->is_string()) return std::string("\"") + key + "\" must be a text, not " + jsonKind(*it);
  out = it->get<std::string>();
  return {};
}

// Follows the contract of `text`: an empty result means `out` is set, and a refusal leaves `out`
// as it was. Both limits are inclusive, and `hi` must not be negative, since it is compared as
// unsigned below.
std::string integer(const json& op, const char* key, long long lo, long long hi, long long& out) {
  auto it = op.find(key);
  if (it == op.end()) return std::string("missing \"") + key + "\"";
  if (!it->is_number_integer()) return std::string("\"") + key + "\" must be a whole number, not " + jsonKind(*it);
  const std::string must =
      std::string("\"") + key + "\" must be a whole number from " + std::to_string(lo) + " to " + std::to_string(hi);
  // Must come before the signed read: 18446744073709551615 would turn into -1 there and pass a
  // range that starts at INT_MIN.
  if (it->is_number_unsigned() && it->get<unsigned long long>() > static_cast<unsigned long long>(hi)) return must;
  const long long v = it->get<long long>();
  if (v < lo || v > hi) return must;
  out = v;
  return {};
}

// Lists the valid choices for a refusal message, so a caller who mistyped a name sees what exists.
std::string names(const std::vector<FieldDesc>& fields) {
  std::string s;
  for (auto& f : fields) s += (s.empty() ? "" : ", ") + f.name;
  return s.empty() ? "none" : s;
}

std::string methodNames(const ClassDesc& d) {
  std::string s;
  for (auto& m : d.methods) s += (s.empty() ? "" : ", ") + m.name;
  return s.empty() ? "none" : s;
}

// Null means unknown, with `why` filled in; on success `why` is untouched.
const ClassDesc* findClass(const std::string& cls, std::string& why) {
  const ClassDesc* d = ScriptRegistry::instance().find(cls);
  if (!d) why = "unknown script class \"" + cls + "\"";
  return d;
}

// A "file" member wins when both are given, and "scene" is then not looked at. A scene name is
// looked up first, so an unknown name and a failed load give different answers.
std::string loadNow(Engine& engine, const json& op) {
  if (op.contains("file")) {
    std::string file;
    if (auto e = text(op, "file", file); !e.empty()) return e;
    return engine.load({{}, file, SceneRequest::When::Now}) ? "" : "scene file \"" + file + "\" could not be loaded";
  }
  std::string scene;
  if (auto e = text(op, "scene", scene); !e.empty()) return e;
  if (!engine.sceneEntry(scene)) return "no scene \"" + scene + "\" in the scene list";
  return engine.loadSceneNow(scene) ? "" : "scene \"" + scene + "\" could not be loaded";
}

// Finds the field through the class description, then lets the field reader check the value's type
// and collect errors in `ctx`. The null object pointer stands for class-level state, which belongs
// to no single script.
std::string setState(Engine& engine, const json& op) {
  std::string cls, field, why;
  if (auto e = text(op, "class", cls); !e.empty()) return e;
  if (auto e = text(op, "field", field); !e.empty()) return e;
  if (!op.contains("value")) return "missing \"value\"";
  const ClassDesc* d = findClass(cls, why);
  if (!d) return why;
  const FieldDesc* f = d->stateField(field);
  if (!f) return "class " + cls + " has no class-level field \"" + field + "\" (it has: " + names(d->state) + ")";
  LoadContext ctx(engine, "value");
  fieldFromJson(*f, nullptr, op["value"], "", ctx);
  // References need a second step: they are resolved against the root objects of the current
  // scene, and only when the first step had no error. That step can add errors of its own, hence
  // the check after it.
  if (ctx.ok() && f->isRef()) {
    std::vector<SceneObject*> roots;
    for (auto& r : engine.roots()) roots.push_back(r.get());
    ctx.resolveRefs(roots);
  }
  if (!ctx.ok()) {
    std::string msg = cls + "." + field + ": ";
    // Joins all errors with "; ", each led by its place inside the value when it has one.
    for (std::size_t i = 0; i < ctx.errors().size(); ++i)
      msg += (i ? "; " : "") + (ctx.errors()[i].pointer.empty() ? "" : ctx.errors()[i].pointer + ": ") +
             ctx.errors()[i].reason;
    return msg;
  }
  return {};
}

// Looks up class, method, object and script in that order, then checks the argument. The method
// runs only on the last lines, so each refusal before them leaves the game untouched.
std::string call(Engine& engine, const json& op) {
  std::string path, cls, method, why;
  if (auto e = text(op, "path", path); !e.empty()) return e;
  if (auto e = text(op, "script", cls); !e.empty()) return e;
  if (auto e = text(op, "method", method); !e.empty()) return e;
  const ClassDesc* d = findClass(cls, why);
  if (!d) return why;
  const MethodDesc* m = d->method(method);
  if (!m) return "class " + cls + " has no method \"" + method + "\" (it has: " + methodNames(*d) + ")";
  SceneObject* o = engine.findPath(path);
  if (!o) return "no object at \"" + path + "\"";
  Script* script = nullptr;
  // Takes the first script whose own type name equals `cls`; a second one of the same class on
  // that object is not reached.
  for (auto& c : o->components())
    if (auto* s = dynamic_cast<Script*>(c.get()); s && cls == s->typeName()) {
      script = s;
      break;
    }
  if (!script) return "no script " + cls + " on \"" + path + "\"";
  MethodArg arg;
  // An "arg" of null counts as no argument.
  const json* a = op.contains("arg") && !op["arg"].is_null() ? &op["arg"] : nullptr;
  if (a) {
    if (a->is_number_integer()) {
      long long v = 0;
      // Checks the range before the cast to int: 3000000000 is a whole number but is refused here.
      if (auto e = integer(op, "arg", INT_MIN, INT_MAX, v); !e.empty()) return e;
      arg = static_cast<int>(v);
    } else if (a->is_string()) {
      arg = a->get<std::string>();
    } else {
      return "\"arg\" must be a whole number or a text, not " + jsonKind(*a);
    }
  }
  const bool isInt = std::holds_alternative<int>(arg), isText = std::holds_alternative<std::string>(arg);
  // A method without a parameter refuses any given argument. The other two kinds refuse only the
  // opposite type held in `arg`, so they do not check that an argument was given.
  switch (m->arg) {
    case MethodDesc::Arg::None:
      if (a) return cls + "." + method + " takes no argument";
      break;
    case MethodDesc::Arg::Int:
      if (isText) return cls + "." + method + " takes a whole number, not a text";
      break;
    case MethodDesc::Arg::String:
      if (isInt) return cls + "." + method + " takes a text, not a number";
      break;
  }
  script->callMethod(method, arg);
  return {};
}

// Both members are read before the reset, so a malformed request changes nothing. After the reset
// there is no way back, which is why the later refusals say that a new process started. The seed
// is set before the load, so that random draws made while the scene loads already follow it.
std::string restart(Engine& engine, const json& op) {
  long long seed = 0;
  std::string scene;
  if (auto e = integer(op, "seed", 0, LLONG_MAX, seed); !e.empty()) return e;
  if (auto e = text(op, "scene", scene); !e.empty()) return e;
  engine.resetProcess();
  engine.random().seed(static_cast<std::uint64_t>(seed));
  if (NullAudio* a = engine.nullAudio()) a->takeEvents();  // sounds of the old process
  if (!engine.sceneEntry(scene)) return "a new process started, but there is no scene \"" + scene + "\" to load";
  if (!engine.loadSceneNow(scene)) return "a new process started, but scene \"" + scene + "\" could not be loaded";
  return {};
}
}  // namespace

// Reads "op" and tries the kinds in turn; each branch returns, so one call does one operation, and
// an unknown kind reaches the last line.
std::string applyOp(Engine& engine, const json& op) {
  if (!op.is_object()) return "an operation is a JSON object";
  std::string kind;
  if (auto e = text(op, "op", kind); !e.empty()) return e;
  if (kind == "load") {
    std::string scene;
    if (auto e = text(op, "scene", scene); !e.empty()) return e;
    // The load itself happens later, so the name is checked now, while the caller can still be
    // told.
    if (!engine.sceneEntry(scene)) return "no scene \"" + scene + "\" in the scene list";
    engine.loadScene(scene);
    return {};
  }
  if (kind == "loadNow") return loadNow(engine, op);
  if (kind == "restart") return restart(engine, op);
  if (kind == "seed") {
    long long v = 0;
    // The lower limit of 0 keeps the cast to unsigned from changing the value.
    if (auto e = integer(op, "value", 0, LLONG_MAX, v); !e.empty()) return e;
    engine.random().seed(static_cast<std::uint64_t>(v));
    return {};
  }
  if (kind == "set") return setState(engine, op);
  if (kind == "ads") return applyAdsOp(engine, op);
  if (kind == "call") return call(engine, op);
  if (kind == "setpref") {
    std::string key;
    long long v = 0;
    if (auto e = text(op, "key", key); !e.empty()) return e;
    if (key.empty()) return "\"key\" must not be empty";
    // Settings written here are ints, so the limits are those of int and the cast below loses
    // nothing.
    if (auto e = integer(op, "value", INT_MIN, INT_MAX, v); !e.empty()) return e;
    engine.settings().setInt(key, static_cast<int>(v));
    return {};
  }
  if (kind == "delpref") {
    std::string key;
    if (auto e = text(op, "key", key); !e.empty()) return e;
    engine.settings().deleteKey(key);
    return {};
  }
  if (kind == "window") {
    auto it = op.find("size");
    // The array and its length are checked before the two elements are read.
    if (it == op.end() || !it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number())
      return "\"size\" must be [width, height]";
    const float w = (*it)[0].get<float>(), h = (*it)[1].get<float>();
    // Written as a negated test so that NaN, which fails every comparison, is refused too.
    // Fractions pass: 800.5 by 600 is accepted.
    if (!(w >= 1 && h >= 1 && w <= kMaxWindowPixels && h <= kMaxWindowPixels))
      return "\"size\" must be from 1 to " + std::to_string(kMaxWindowPixels) + " pixels";
    engine.setWindowSize({w, h});
    return {};
  }
  return "unknown operation \"" + kind + "\"";
}

// The reading side of "set", with the same lookup and the same refusals; `value` is written only
// on success.
std::string readClassState(const std::string& cls, const std::string& field, json& value) {
  std::string why;
  const ClassDesc* d = findClass(cls, why);
  if (!d) return why;
  const FieldDesc* f = d->stateField(field);
  if (!f) return "class " + cls + " has no class-level field \"" + field + "\" (it has: " + names(d->state) + ")";
  value = fieldToJson(*f, nullptr);
  return {};
}

}  // namespace fizz
