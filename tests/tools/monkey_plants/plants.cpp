// Faults planted for the monkey's own test: a script that, some frames after
// its scene starts, does the fault named by its "kind" field, so each check
// of the monkey is shown to fail. Linked only into fizz_monkey_planted.
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/script.h"

namespace fizz {

class MonkeyPlant : public Script {
  FIZZ_SCRIPT(MonkeyPlant)
 public:
  std::string kind;  // "errorLine", "slow", "crash", "frozen"; anything else: none
  std::string back;  // the scene the back key loads; "": the back key does nothing

  static void describe(ClassBuilder<MonkeyPlant>& c) {
    c.field("kind", &MonkeyPlant::kind);
    c.field("back", &MonkeyPlant::back);
  }

  void start() override {
    if (kind == "frozen") engine().setTimeScale(0);  // a stopped clock that no pause holds
  }

  void frame() override {
    if (!back.empty() && engine().input().backKeyDown()) engine().loadScene(back);
    if (++frames_ != 30) return;
    if (kind == "errorLine") Log::error("MonkeyPlant: a planted error line");
    if (kind == "slow") std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    if (kind == "crash") std::abort();
  }

 private:
  int frames_ = 0;
};

FIZZ_REGISTER_SCRIPT(MonkeyPlant);

}  // namespace fizz
