// Leftovers: a station's one declared list of the class-level state it puts
// back when a visit begins, each with the reason. Class-level state outlives
// a scene, so a visit left half-way (back key in the middle of a jump, a
// tank caught filling) would otherwise carry its progress into the next one
// and block it for good. State a station carries over on purpose is not on
// the list. The station's start handler calls resetAll(); its tests read
// the entries to leave the station at every step and come back. What a
// station hands on to a later one is not here but in the run state
// (run/run_state.h); a test walks every registered class-level field and
// finds each on exactly one of the two.
//
//   const station::Leftovers& processingLeftovers() {
//     static const station::Leftovers list = station::Leftovers()
//         .add("FruitDrag::stop", FruitDrag::stop, false, "a fruit left mid-jump would block every fruit");
//     return list;
//   }
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace fizz::station {

class Leftovers {
 public:
  struct Entry {
    std::string name;    // "Class::member"
    std::string reason;  // what it would block if carried over
    std::function<void()> reset;
  };

  // `variable` is put back to `start` at every visit's beginning.
  template <class T>
  Leftovers& add(std::string name, T& variable, T start, std::string reason) {
    entries_.push_back({std::move(name), std::move(reason), [&variable, start] { variable = start; }});
    return *this;
  }
  // State its own script sets afresh in every start handler (a handle to
  // the script's own part): listed, with its reason, but not reset here,
  // since the station's start may come after that script's.
  Leftovers& ownStart(std::string name, std::string reason) {
    entries_.push_back({std::move(name), std::move(reason), nullptr});
    return *this;
  }
  void resetAll() const {
    for (const Entry& e : entries_)
      if (e.reset) e.reset();
  }
  const std::vector<Entry>& entries() const { return entries_; }

 private:
  std::vector<Entry> entries_;
};

}  // namespace fizz::station
