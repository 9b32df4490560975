// PostQueue: calls handed to the game thread from any thread (an ad
// network's event thread). post() may be called from any thread; the engine
// runs what was posted at step 0 of the next frame, in posting order, so the
// game reacts on game frames only. Calls posted while the queue runs wait for
// the following frame. Each call run is written to a journal (frame, label)
// that a recorder can read, so a replay can check it saw the same calls;
// the journal keeps the latest kJournalSize runs and counts the ones lost to
// newer ones, so a queue nobody reads stays bounded.
// Labels are kept once per queue (a label is a name, like "ads: banner
// loaded", not a message) and a call's captures live inside it, so posting
// and running allocate nothing once a label is known.
#pragma once

#include <cstdint>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/inplace_function.h"
#include "engine/ring.h"

namespace fizz {

using PostedCall = InplaceFunction<void(), 96>;

class PostQueue {
 public:
  struct Ran {
    std::uint64_t frame;
    std::string_view label;  // kept by the queue for its life
  };

  static constexpr std::size_t kJournalSize = 1024;

  PostQueue();
  // Thread-safe. `label` names the call in the journal ("ads: banner loaded").
  void post(std::string_view label, PostedCall fn);
  // Thread-safe. The queue's own copy of a label, for posting it later
  // without allocating (the ad network's handlers learn theirs when attached).
  std::string_view label(std::string_view text);
  // Game thread: runs the calls posted before this call, in order.
  void runPosted(std::uint64_t frame);
  // Drops every call not yet run and the journal, and counts from 0 again (a new process).
  void clear();
  std::size_t pending() const;
  // Calls run since the last take, in order, the latest kJournalSize of them (game thread).
  std::vector<Ran> takeJournal();
  // Runs lost from the journal to newer ones since the last take.
  std::uint64_t journalDropped() const { return journal_.dropped(); }
  // Calls run since the queue was made or cleared (the state hash includes it).
  std::uint64_t ranCount() const { return ranCount_; }

 private:
  struct Call {
    std::string_view label;
    PostedCall fn;
  };
  std::string_view labelLocked(std::string_view text);  // mutex_ held
  mutable std::mutex mutex_;
  std::set<std::string, std::less<>> labels_;  // guarded by mutex_; nodes never move
  std::vector<Call> queue_;                    // guarded by mutex_
  std::vector<Call> running_;                  // game thread only
  Ring<Ran> journal_{kJournalSize, [](Ran&) {}};  // game thread only
  std::uint64_t ranCount_ = 0;
};

}  // namespace fizz
