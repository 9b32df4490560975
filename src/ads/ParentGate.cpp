// The parent gate: its task, the keypad, the wait after a wrong key, and the
// stopped time while it is open.
#include "ads/ParentGate.h"

#include <algorithm>

#include "ads/MobAdsNetwork.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/ui.h"

namespace fizz {

// Makes a grown-up tap a code written in words before a stored callback runs. `ask` keeps both
// callbacks, holds a pause and draws a task; taps and typed digits then meet in `enter`, which
// compares each with the next code digit, and `close` ends the pause and runs one callback.
// `frame` counts two waits in unscaled time, because game time stands still meanwhile. `waitLeft_`
// belongs to one opening, while `lockLeft` is static and so outlasts the gate and its scene.
Handle<ParentGate> ParentGate::instance;
float ParentGate::lockLeft = 0;
ParentGate::Tally ParentGate::tally;

namespace {
const char* const kWords[] = {"zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine"};
}

void ParentGate::describe(ClassBuilder<ParentGate>& c) {
  c.field("panel", &ParentGate::panel);
  c.field("task", &ParentGate::task);
  c.field("progress", &ParentGate::progress);
  c.field("keys", &ParentGate::keys);
  c.field("waitPanel", &ParentGate::waitPanel);
  c.field("waitBar", &ParentGate::waitBar);
  c.field("clickSource", &ParentGate::clickSource);
  c.field("clickSound", &ParentGate::clickSound);
  c.method("press", &ParentGate::press);
  c.method("missed", &ParentGate::missed);
  c.method("Cancel", &ParentGate::Cancel);
  c.state("instance", &ParentGate::instance);
  c.state("lockLeft", &ParentGate::lockLeft);
}

void ParentGate::awake() { instance = this; }

// A gate that was asked for before this ran keeps its panel visible.
void ParentGate::start() {
  if (!open_)
    if (SceneObject* p = panel.get()) p->setActive(false);
}

// A refused call drops both callbacks without running either, also when a question is already
// open. `wrongTries_` is reset here and not in `newTask`, so misses add up over all tasks of one
// opening.
bool ParentGate::ask(std::function<void()> passed, std::function<void()> cancelled) {
  ParentGate* g = instance.get();
  if (!g || !g->panel) {
    Log::warn("ParentGate: this scene has no parent gate; the action is not done");
    return false;
  }
  if (g->open_) return false;  // one question at a time
  g->passed_ = std::move(passed);
  g->cancelled_ = std::move(cancelled);
  g->wrongTries_ = 0;
  g->engine().holdPause(*g);
  g->open_ = true;
  MobAdsNetwork::coverBanner(*g, true);
  ++tally.opened;
  g->newTask();
  g->show();
  return true;
}

void ParentGate::newTask() {
  Random& r = engine().random();
  code_.clear();
  // The upper bound is exclusive: digits run from 1 to 9 and may repeat, as in 7, 7, 2, 4.
  for (int i = 0; i < kDigits; ++i) code_.push_back(r.range(1, 10));
  keyDigits_ = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  // Shuffles by swaps from the last key down (at i = 8 the partner is one of keys 0 to 8), so each
  // digit stays on exactly one key.
  for (int i = 8; i > 0; --i)
    std::swap(keyDigits_[static_cast<std::size_t>(i)], keyDigits_[static_cast<std::size_t>(r.range(0, i + 1))]);
  entered_ = 0;
  if (UiText* t = task.get()) {
    std::string s = "Tap ";
    for (int i = 0; i < kDigits; ++i) s += std::string(i ? ", " : "") + kWords[code_[static_cast<std::size_t>(i)]];
    t->text = s;
  }
  show();
}

void ParentGate::show() {
  if (SceneObject* p = panel.get()) p->setActive(open_);
  const bool locked = lockLeft > 0;
  if (SceneObject* w = waitPanel.get()) w->setActive(locked);
  // With 15 of the 30 seconds left the bar is half full.
  if (UiImage* b = waitBar.get()) b->setFillAmount(lockLeft / kLockSeconds);
  for (UiText* t : {task.get(), progress.get()})
    if (t) t->object().setActive(!locked);
  for (auto& k : keys)
    if (SceneObject* o = k.get()) o->setActive(!locked);
  if (UiText* t = progress.get()) {
    std::string marks;
    for (int i = 0; i < kDigits; ++i) marks += i < entered_ ? "* " : "_ ";
    if (waitLeft_ > 0) marks = "...";
    t->text = marks;
  }
  for (std::size_t i = 0; i < keys.size() && i < keyDigits_.size(); ++i)
    if (SceneObject* k = keys[i].get())
      if (SceneObject* d = k->findChild("Digit"))
        if (UiText* t = d->get<UiText>()) t->text = std::to_string(keyDigits_[i]);
}

int ParentGate::keyOf(int digit) const {
  for (std::size_t i = 0; i < keyDigits_.size(); ++i)
    if (keyDigits_[i] == digit) return static_cast<int>(i);
  return -1;
}

void ParentGate::frame() {
  // Runs for a closed gate too, so closing and reopening neither stops nor restarts the long wait.
  if (lockLeft > 0) {
    lockLeft -= engine().time().unscaledDeltaTime;
    if (lockLeft <= 0) {
      lockLeft = 0;
      if (open_) newTask();  // the wait is over: the keypad comes
    } else if (open_) {
      show();  // the bar empties
    }
  }
  if (!open_) return;
  // `type` checks `open_` for each digit, as an earlier one in the same frame may have closed the
  // gate.
  for (int d : engine().input().typedDigits()) type(d);
  if (!open_ || waitLeft_ <= 0) return;
  waitLeft_ -= engine().time().unscaledDeltaTime;
  if (waitLeft_ <= 0) {
    waitLeft_ = 0;
    newTask();
  }
}

void ParentGate::lateFrame() {
  if (open_ && engine().input().backKeyDown()) Cancel();
}

// Every key answers with a click (time stands still: no tween would move).
void ParentGate::press(int key) {
  if (SoundSource* s = clickSource.get()) s->playOnce(clickSound);
  if (key < 0 || key >= static_cast<int>(keyDigits_.size())) return;
  enter(keyDigits_[static_cast<std::size_t>(key)]);
}

void ParentGate::missed() {
  if (!open_) return;
  if (SoundSource* s = clickSource.get()) s->playOnce(clickSound);
  enter(0);  // 0 is in no code
}

void ParentGate::type(int digit) {
  if (!open_) return;
  if (SoundSource* s = clickSource.get()) s->playOnce(clickSound);
  enter(digit);
}

void ParentGate::enter(int digit) {
  // Input during either wait is dropped and counts neither as right nor as a miss.
  if (!open_ || waitLeft_ > 0 || lockLeft > 0) return;
  if (digit != code_[static_cast<std::size_t>(entered_)]) {
    if (++wrongTries_ >= kTries) {
      // Set before `close`, so a cancelled callback that asks again already meets the locked gate.
      lockLeft = kLockSeconds;
      close(false);
      return;
    }
    waitLeft_ = kWrongWait;
    entered_ = 0;
    show();
    return;
  }
  ++entered_;
  if (entered_ == kDigits) {
    close(true);
    return;
  }
  show();
}

void ParentGate::Cancel() {
  if (SoundSource* s = clickSource.get()) s->playOnce(clickSound);
  if (open_) close(false);
}

void ParentGate::passForTests() {
  if (open_) close(true);
}

void ParentGate::close(bool passed) {
  open_ = false;
  if (passed) ++tally.passed;
  waitLeft_ = 0;
  entered_ = 0;
  if (SceneObject* p = panel.get()) p->setActive(false);
  MobAdsNetwork::coverBanner(*this, false);
  engine().releasePause(*this);
  // The chosen callback is moved out and both members are emptied before it runs. It may therefore
  // call `ask` again: the gate is already closed, and the new callbacks are not wiped afterwards.
  auto then = std::move(passed ? passed_ : cancelled_);
  passed_ = nullptr;
  cancelled_ = nullptr;
  if (then) then();
}

}  // namespace fizz
