// ParentGate: a grown-up's check before anything leaves the game (the store
// page) or changes an answer about ads (the privacy and consent panel opened
// again). The task: tap four numbers that are written in words, on a keypad
// whose keys change places at every try; the digit keys of a keyboard do
// what the keypad's keys showing those digits do. A pre-reading child cannot read
// the words; the refusal needs no reading (a big cross). A wrong key starts
// a new task after a short wait; three wrong tries close the gate, and for
// 30 s after them it opens with a picture of the wait (an hourglass and a bar
// that empties: no reading) in place of the task and keys. Time stands still
// while it is open (the gate holds a pause, which ends when it closes or
// goes with its scene), and the banner is hidden. Its numbers come from the game's seeded
// generator, so a replay sees the same gate.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/script.h"
#include "engine/sound.h"

namespace fizz {

class UiImage;
class UiText;

class ParentGate : public Script {
  FIZZ_SCRIPT(ParentGate)
 public:
  static constexpr int kDigits = 4;
  static constexpr int kTries = 3;
  static constexpr float kWrongWait = 1.5f;  // seconds (unscaled) before a new try after a wrong key
  static constexpr float kLockSeconds = 30;  // seconds (unscaled) after three wrong tries before a new task

  // Seconds left of the wait after three wrong tries (counted while a gate is in the scene).
  static float lockLeft;

  static Handle<ParentGate> instance;

  // Gates opened and passed in this process, passes for tests included (the
  // monkey watches them; not game state, so neither hashed nor reset).
  struct Tally {
    std::uint64_t opened = 0, passed = 0;
  };
  static Tally tally;

  Handle<SceneObject> panel;              // the gate's panel, hidden while closed
  Handle<UiText> task;                    // "Tap seven, two, four, nine"
  Handle<UiText> progress;                // one mark per number tapped
  std::vector<Handle<SceneObject>> keys;  // nine keys; each has a child "Digit" (UiText)
  Handle<SceneObject> waitPanel;          // the picture of the wait, shown instead of the task and keys
  Handle<UiImage> waitBar;                // its bar, full at the start of the wait, empty at its end
  Handle<SoundSource> clickSource;
  SoundClip clickSound;

  // Opens the gate; `passed` runs once it is passed, `cancelled` when it is
  // closed otherwise. False (and nothing runs) when this scene has no gate.
  static bool ask(std::function<void()> passed, std::function<void()> cancelled = {});
  bool isOpen() const { return open_; }
  bool waiting() const { return open_ && lockLeft > 0; }
  // Passes or cancels it as a grown-up would (the driver's tests; no button reaches these).
  void passForTests();
  void cancelForTests() { Cancel(); }
  // The digits to tap, in order (tests).
  const std::vector<int>& code() const { return code_; }
  // The key showing a digit now (tests), or -1.
  int keyOf(int digit) const;

  // Buttons.
  void press(int key);
  // A digit typed on a keyboard: the key showing it, or a wrong key when none does (0).
  void type(int digit);
  // A tap on the card beside the keys: a wrong key, so taps at random
  // (a child's) end the try long before four right keys come together.
  void missed();
  void Cancel();

  static void describe(ClassBuilder<ParentGate>& c);
  void awake() override;
  void start() override;
  void frame() override;
  // The back key cancels an open gate (after the frame handlers, so the exit pop-up sees the gate open).
  void lateFrame() override;

 private:
  void enter(int digit);
  void newTask();
  void show();
  void close(bool passed);

  bool open_ = false;
  std::vector<int> code_;
  std::vector<int> keyDigits_;  // digit shown on each key
  int entered_ = 0;
  int wrongTries_ = 0;
  float waitLeft_ = 0;
  std::function<void()> passed_, cancelled_;
};

}  // namespace fizz
