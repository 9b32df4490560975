// A test script that writes every handler call into a shared journal
// ("A.start", "B.touch(C)"), so tests can assert on the order of calls.
#pragma once

#include <string>
#include <vector>

#include "engine/collider.h"
#include "engine/engine.h"
#include "engine/object.h"
#include "engine/script.h"

namespace fizz::test {

inline std::vector<std::string>& journal() {
  static std::vector<std::string> j;
  return j;
}

class Probe : public Script {
  FIZZ_SCRIPT(Probe)
 public:
  std::string tag;
  Handle<SceneObject> other;
  int count = 0;
  static int classCounter;
  static bool classFlag;
  // Optional extra work in the touch handler (e.g. destroying something).
  std::function<void(Probe&, Collider&)> onTouch;
  std::function<void(Probe&)> onFrame;

  static void describe(ClassBuilder<Probe>& c) {
    c.field("tag", &Probe::tag);
    c.field("other", &Probe::other);
    c.field("count", &Probe::count);
    c.method("bump", &Probe::bump);
    c.method("add", &Probe::add);
    c.method("say", &Probe::say);
    c.state("classCounter", &Probe::classCounter);
    c.state("classFlag", &Probe::classFlag);
  }
  void bump() { log("bump"); }
  void add(int n) {
    count += n;
    log("add(" + std::to_string(n) + ")");
  }
  void say(const std::string& s) { log("say(" + s + ")"); }

  void awake() override { log("awake"); }
  void start() override { log("start"); }
  void frame() override {
    log("frame");
    if (onFrame) onFrame(*this);
  }
  void lateFrame() override { log("late"); }
  void press() override { log("press"); }
  void drag() override { log("drag"); }
  void release() override { log("release"); }
  void touch(Collider& o) override {
    log("touch(" + o.object().name() + ")");
    if (onTouch) onTouch(*this, o);
  }

  void log(const std::string& what) { journal().push_back((tag.empty() ? object().name() : tag) + "." + what); }
};

inline void registerProbe() {
  static const bool done = [] {
    ScriptRegistry::instance().add<Probe>();
    return true;
  }();
  (void)done;
}

// Journal entries that start with a prefix (e.g. "A.").
inline std::vector<std::string> entries(const std::string& filter = {}) {
  std::vector<std::string> out;
  for (auto& e : journal())
    if (filter.empty() || e.find(filter) != std::string::npos) out.push_back(e);
  return out;
}

}  // namespace fizz::test
