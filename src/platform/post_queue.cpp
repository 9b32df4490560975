// The engine's queue of calls posted from other threads. The lock is held
// only to swap the queue out; the calls run without it, so a call may post
// again (it runs next frame) without deadlock.
#include "platform/post_queue.h"

#include "platform/engine.h"

namespace fizz {

void PostQueue::post(std::string label, std::function<void()> fn) {
  if (!fn) return;
  std::lock_guard<std::mutex> lock(mutex_);
  queue_.push_back({std::move(label), std::move(fn)});
}

void PostQueue::runPosted(std::uint64_t frame) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (queue_.empty()) return;
    running_.swap(queue_);
  }
  for (Call& c : running_) {
    journal_.push_back({frame, c.label});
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
  std::vector<Ran> out;
  out.swap(journal_);
  return out;
}

// The engine's door to its queue (kept here so the engine's own files stay small).
void Engine::post(std::string label, std::function<void()> fn) { posts_->post(std::move(label), std::move(fn)); }
PostQueue& Engine::posts() { return *posts_; }
const PostQueue& Engine::posts() const { return *posts_; }

}  // namespace fizz
