// Sequences: the steps live in one pooled record, counted by the Sequence
// that builds it and by the waited tween's completion, so a story whose
// tween is dropped goes back to the pool by itself. Records keep their step
// storage when they go back, so a reserved pool tells stories without
// allocating.
#include "engine/sequence.h"

#include <memory>
#include <vector>

#include "engine/component.h"
#include "engine/engine.h"
#include "engine/handle.h"
#include "engine/object.h"

namespace fizz {

struct Sequence::State {
  struct Entry {
    Step fn;     // empty for a wait
    float wait;  // seconds, for a wait
    bool isWait;
  };
  Handle<SceneObject> object;
  Handle<Component> component;  // empty when the owner is an object
  std::vector<Entry> steps;
  std::size_t next = 0;
  int refs = 0;
  State* nextFree = nullptr;

  bool ownerAlive() const {
    return component.id().generation != 0 ? component.get() != nullptr : object.get() != nullptr;
  }
  SceneObject* ownerObject() const { return ownerAlive() ? object.get() : nullptr; }
};

namespace {

using State = Sequence::State;

// Every record ever made, and the free ones in a list through them. Never
// destroyed: tweens of an engine that outlives static destruction may still
// hold a record.
struct Pool {
  std::vector<std::unique_ptr<State>> all;
  State* free = nullptr;
  std::size_t freeCount = 0;

  void grow(std::size_t n) {
    all.reserve(all.size() + n);
    for (std::size_t i = 0; i < n; ++i) {
      all.push_back(std::make_unique<State>());
      State* s = all.back().get();
      s->steps.reserve(Sequence::kStepsReserved);
      s->nextFree = free;
      free = s;
      ++freeCount;
    }
  }
  State* acquire() {
    if (!free) grow(all.empty() ? 16 : all.size());
    State* s = free;
    free = s->nextFree;
    s->nextFree = nullptr;
    --freeCount;
    s->refs = 1;
    return s;
  }
  void release(State* s) {
    s->steps.clear();  // the captures go now; the storage stays
    s->next = 0;
    s->object = Handle<SceneObject>();
    s->component = Handle<Component>();
    s->nextFree = free;
    free = s;
    ++freeCount;
  }
};

Pool& pool() {
  static Pool* p = new Pool();
  return *p;
}

void retain(State* s) { ++s->refs; }
void unref(State* s) {
  if (--s->refs == 0) pool().release(s);
}

void run(State* state);

// The waited tween's completion: holds the story until it runs on.
class Resume {
 public:
  explicit Resume(State* s) : s_(s) { retain(s_); }
  Resume(Resume&& o) noexcept : s_(o.s_) { o.s_ = nullptr; }
  Resume(const Resume&) = delete;
  Resume& operator=(const Resume&) = delete;
  Resume& operator=(Resume&&) = delete;
  ~Resume() {
    if (s_) unref(s_);
  }
  void operator()() { run(s_); }

 private:
  State* s_;
};

void run(State* state) {
  while (state->next < state->steps.size()) {
    if (!state->ownerAlive()) return;
    State::Entry& step = state->steps[state->next++];
    Tween waited;
    if (step.isWait) {
      // A relative move by nothing: it only keeps the time.
      if (SceneObject* o = state->ownerObject())
        waited = o->engine().tweens().localMove(*o, {0, 0, 0}, 0.0f).relative().delay(step.wait);
    } else {
      waited = step.fn();
    }
    if (waited.alive()) {
      waited.onComplete(Resume(state));
      return;
    }
  }
}

}  // namespace

Sequence::Sequence(SceneObject& owner) : state_(pool().acquire()) { state_->object = &owner; }

Sequence::Sequence(Component& owner) : state_(pool().acquire()) {
  state_->object = &owner.object();
  state_->component = &owner;
}

Sequence::Sequence(const Sequence& other) : state_(other.state_) { retain(state_); }

Sequence& Sequence::operator=(const Sequence& other) {
  if (state_ != other.state_) {
    retain(other.state_);
    unref(state_);
    state_ = other.state_;
  }
  return *this;
}

Sequence::~Sequence() { unref(state_); }

void Sequence::add(Step&& step, float waitSeconds, bool isWait) {
  state_->steps.push_back({std::move(step), waitSeconds, isWait});
}

Sequence& Sequence::wait(float seconds) {
  add(Step(), seconds, true);
  return *this;
}

void Sequence::start() { run(state_); }

void Sequence::reserve(std::size_t stories) {
  Pool& p = pool();
  if (p.freeCount < stories) p.grow(stories - p.freeCount);
}

std::size_t Sequence::inUse() { return pool().all.size() - pool().freeCount; }
std::size_t Sequence::pooled() { return pool().all.size(); }

}  // namespace fizz
