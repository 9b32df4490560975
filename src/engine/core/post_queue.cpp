// The engine's queue of calls posted from other threads. The lock is held
// only to swap the queue out; the calls run without it, so a call may post
// again (it runs next frame) without deadlock. The two lists swap back and
// forth and keep their storage.
#include "engine/post_queue.h"


namespace fizz {
namespace {
constexpr std::size_t kReservedCalls = 32;  // calls of one frame; an ad's events come a few at a time
}  // namespace

PostQueue::PostQueue() {
  queue_.reserve(kReservedCalls);
  running_.reserve(kReservedCalls);
}

std::string_view PostQueue::labelLocked(std::string_view text) {
  auto it = labels_.find(text);
  if (it == labels_.end()) it = labels_.emplace(text).first;
  return *it;
}

std::string_view PostQueue::label(std::string_view text) {
  std::lock_guard<std::mutex> lock(mutex_);
  return labelLocked(text);
}

void PostQueue::post(std::string_view label, PostedCall fn) {
  if (!fn) return;
  std::lock_guard<std::mutex> lock(mutex_);
  queue_.push_back({labelLocked(label), std::move(fn)});
}

void PostQueue::runPosted(std::uint64_t frame) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (queue_.empty()) return;
    running_.swap(queue_);
  }
  for (Call& c : running_) {
    journal_.push() = {frame, c.label};
    ++ranCount_;
    c.fn();
  }
  running_.clear();
}

void PostQueue::clear() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.clear();
  }
  journal_.clear();
  ranCount_ = 0;
}

std::size_t PostQueue::pending() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return queue_.size();
}

std::vector<PostQueue::Ran> PostQueue::takeJournal() {
  std::vector<Ran> out = journal_.copy();  // a copy: the journal keeps its storage
  journal_.clear();
  return out;
}

}  // namespace fizz
