// DelayedCalls: methods called by name on scripts once the game clock has
// reached their due time (Script::invoke). The engine runs the due ones once
// a frame, after the tweens: in due order, equal times in the order they were
// asked for. A call whose script is gone, or whose object is being
// destroyed, does not run. A call asked for while the due ones run waits for
// the next frame's pass.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/handle.h"

namespace fizz {

class Script;

class DelayedCalls {
 public:
  DelayedCalls();

  // Calls `method` of `script` once the clock reaches `due` (seconds of game time).
  void add(Script& script, std::string method, double due);
  // Runs every call due at `now`.
  void runDue(double now);
  // Forgets the calls of scripts that are gone (after destruction).
  void dropDead();
  void clear() { waiting_.clear(); }
  std::size_t size() const { return waiting_.size(); }

 private:
  struct Call {
    Handle<Script> script;
    std::string method;
    double due;
    std::uint64_t order;
  };
  std::vector<Call> waiting_;
  std::vector<Call> due_;  // the pass's own list, kept for its storage
  std::uint64_t order_ = 0;
};

}  // namespace fizz
