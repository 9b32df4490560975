// Bot: the playthrough bot. It plays the game the way a child follows the
// hint pointer: it finds what the pointer taps, presses it, and tells from
// the first drag steps whether the object is to be tapped, dragged (it then
// drags it to where the hint points next) or turned (it turns the pointer
// around the object, clockwise). Where the hint is not enough, the scene's
// script (bot_script.h) says what to do. It prints each step, and stops
// when the wanted scene is reached, a script says the game is finished, or
// nothing new has happened for too long (stuck).
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "automation/bot_script.h"
#include "automation/object_json.h"
#include "automation/recorder.h"
#include "shell/Indicator.h"

namespace fizz {

struct BotOptions {
  float dt = 1.0f / 60.0f;
  std::string until;                 // stop with success when this scene is reached ("" : play to the end)
  std::vector<std::string> choices;  // names that "choice" conditions test (--choose)
  float stuckSeconds = 120;          // no new step for this long: stuck
  float maxSeconds = 7200;           // simulated time at most
  std::function<void(const std::string& line)> print;
  // Called once per scene reached, after `showSeconds` in it (screenshots);
  // with it set the bot does nothing in a scene before then.
  std::function<void(const std::string& scene, int index)> sceneShown;
  float showSeconds = 1.5f;
  // Called as each step (a hint followed, a script step) ends in the scene
  // it began in, with that scene and the step's number in this visit (from
  // 1; a closed ad is no step); true stops the run there (Reached), so a
  // caller can leave the scene at that step.
  std::function<bool(const std::string& scene, int step)> stopAfterStep;
};

class Bot {
 public:
  enum class Result { Reached, Finished, Stuck, TimedOut, Failed };

  Bot(Session& session, BotOptions options);
  // Plays from the scene that is loaded now until it stops.
  Result run();
  // What the last run ended with, in words.
  const std::string& reason() const { return reason_; }
  // Steps done (scripted and hinted) in the last run.
  int steps() const { return steps_; }
  // --choose names that no script asked for.
  std::vector<std::string> unusedChoices() const;

 private:
  struct Target {
    ObjectHandle object;
    std::string path;
    Vec2 world{};
    Vec2 screen{};
    bool ui = false;
  };
  enum class Motion { None, Follows, Turns };

  // One frame; false once the scene has changed or the run must stop.
  bool tick();
  void observe();
  void arrive();
  void stop(Result r, std::string why);
  void say(const std::string& what);
  // As say(), for a step that began at `at` in `scene` (it may have ended elsewhere).
  void sayAt(double at, const std::string& scene, const std::string& what);
  void progress(const std::string& key);
  void endStep();
  std::string signature() const;

  HintView hintNow() const { return currentHint(); }
  bool hintSteady() const;
  bool sameHint(const Indicator::Hint& a, const Indicator::Hint& b) const;
  bool findTarget(const Indicator::Hint& h, Target& out) const;
  bool targetAt(Vec2 world, Target& out) const;
  // A step's point on the screen; false while its object is not there (or,
  // for a point to press, while the object's colliders are all off).
  bool resolve(const BotPoint& p, Vec2& screen, std::string& label, bool pressed) const;
  // Whether a step is to be done now (ignoreTime: but for its "after").
  bool due(const BotStep& s, std::size_t index, bool ignoreTime = false) const;
  bool conditionHolds(const BotCondition& c) const;

  // A full-screen ad covers the game: wait for its close button, press it (bot_ads.cpp).
  bool closeAd();
  bool runScript();
  bool followHint();
  void perform(const BotStep& s, std::size_t index);
  void gesture(const Target& t, const std::string& why);
  Motion probe(SceneObject& o, Vec2& pointer, bool& followX, bool& followY);
  std::string dragTo(SceneObject& o, Vec2& pointer, const Indicator::Hint& dragHint, bool followX, bool followY);
  std::string turn(SceneObject& o, Vec2& pointer, float degrees, float seconds, float radius, float startAngle,
                   bool untilStopped);
  void moveTo(Vec2 world);
  void releaseAt(Vec2 world);
  bool drive(Vec2 from, Vec2 to, float seconds);

  Session& session_;
  Engine& engine_;
  BotOptions options_;
  Result result_ = Result::Failed;
  bool stopped_ = false;
  std::string reason_;
  int steps_ = 0;

  double clock_ = 0;         // simulated seconds of this run
  double lastProgress_ = 0;  // when the last new step happened
  std::string lastStep_;
  std::uint64_t loadsSeen_ = 0;
  bool sceneChanged_ = false;
  std::string scene_;
  double arrivedAt_ = 0;
  int arrivals_ = 0;
  bool shownReported_ = false;
  std::map<std::string, int> visits_;
  BotScript script_;
  std::vector<double> firedAt_;                // per step; < 0: not yet this visit
  std::set<std::string> seen_;                 // steps done this visit, with the game's state
  mutable std::set<std::string> usedChoices_;  // noted while conditions are tested
  // "near" conditions: each watched object's world position in the last two frames.
  struct Seen {
    Vec3 before{}, now{};
    bool seen = false;   // `now` holds a position
    bool valid = false;  // and so does `before`
  };
  std::map<std::string, Seen> nearSeen_;
  void watchNear();

  HintView lastHint_;
  double hintSince_ = 0;  // when the hint last changed (shown, hidden or moved)
  Vec3 cameraAt_{};       // the main camera's position last frame
  Indicator::Hint actedHint_;
  bool actedValid_ = false;
  double actedAt_ = -1e9;
  double waitUntil_ = 0;
  std::string reportedNoTarget_;
  // A step in progress prints when it ends; a scene it led to is told after it.
  bool inStep_ = false;
  std::string pendingArrival_;
  // Steps ended in this visit of the scene, and the scene the last began in.
  int visitSteps_ = 0;
  std::string stepScene_;
};

}  // namespace fizz
