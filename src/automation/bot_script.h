// The playthrough bot's per-scene scripts: the few steps where following
// the hint pointer is not enough (a scene that shows no hint, a choice to
// make). One file per scene, scenes/autoplay/<scene name>.json:
//
//   { "steps": [
//       { "note": "first run: accept the privacy panel",
//         "if": { "live": "Consent/Panel/Yes" }, "tap": "Consent/Panel/Yes" },
//       { "when": "no hint", "tap": "Canvas/Play" },
//       { "if": { "choice": "orange" }, "tap": [3.1, -1.0] },
//       { "if": { "state": "states.labelling1", "is": true }, "tap": "Canvas/Labeling" },
//       { "if": { "near": "Belt/Box", "x": 9.6, "within": 0.02, "still": true }, "tap": [9.6, 0] },
//       { "drag": { "from": [1, 2], "to": "Shelf/Slot 1", "seconds": 1 } },
//       { "turn": { "around": [8, -2], "radius": 1, "degrees": -360, "seconds": 2 } },
//       { "wait": 2 }, { "back": true }, { "finish": true } ] }
//
// Whenever the bot is free it tries the steps in order and does the first
// one that is due; a step is done once per visit of the scene unless it
// says "repeat" (then at most once every "every" seconds, default 2). Due
// means: "after" seconds (default 0.5) since the scene was reached, "when"
// holds ("always", the default; "no hint": no hint shown for a second;
// "hint": a hint shown), every "if" holds (one condition or an array), and
// every object the step names is live. Points are world [x, y] or an object
// path (the object's tap point). Steps come before following the hint.
// "near" holds while the object's world x is within "within" (default 0.02)
// of "x", and with "still" only once it has not moved since the last frame
// (a moving target stopped under something, not passing by).
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/math.h"

namespace fizz {

struct BotPoint {
  std::string path;  // an object's tap point, or
  Vec2 world{};      // a world point when path is empty
};

struct BotCondition {
  enum class Kind { Live, Hidden, State, Choice, Visit, Near } kind = Kind::Live;
  std::string path;        // Live, Hidden, Near
  std::string cls, field;  // State: class-level field, compared as JSON
  nlohmann::json value = true;
  std::string choice;  // Choice: a --choose name
  int visit = 0;       // Visit: the n-th visit of this scene (from 1)
  // Near: the object's world x within `within` of `x`; `still`: not moved since the last frame.
  float x = 0, within = 0.02f;
  bool still = false;
};

struct BotStep {
  enum class When { Always, NoHint, Hint } when = When::Always;
  float after = 0.5f;
  std::vector<BotCondition> conditions;
  bool repeat = false;
  float every = 2;
  enum class Action { Tap, Drag, Turn, Wait, Back, Finish } action = Action::Wait;
  BotPoint at;            // tap; drag from; turn around
  BotPoint to;            // drag to
  float seconds = 1;      // drag, turn, wait
  float radius = 1;       // turn
  float degrees = -360;   // turn (negative: clockwise)
  float startAngle = 90;  // turn: where on the circle it starts, degrees
  std::string note;
  std::string where;  // "/steps/3", for messages
};

struct BotScript {
  std::string file;
  std::vector<BotStep> steps;
};

// Reads a script file; false with "file: /pointer: reason".
bool readBotScript(const std::string& file, BotScript& out, std::string& error);
bool parseBotScript(const std::string& text, const std::string& file, BotScript& out, std::string& error);

}  // namespace fizz
