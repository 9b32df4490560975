// The operations by which automation changes the game outside its input:
// scene loads, a new process, the generator's seed, class-level state,
// script calls, settings, the window size and the ad network stand-in. Each is a small JSON object
// ({"op": "set", "class": ..}) so that the driver applies it and a recording
// keeps it in one form, and a replay applies it again the same way.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "engine/engine.h"

namespace fizz {

// One set of limits for what the driver takes and a recording may hold.
inline constexpr float kMaxFrameSeconds = 60;   // one frame's time
inline constexpr int kMaxWindowPixels = 16384;  // a side of the window

// Applies one operation. Returns "" when done, else what is wrong (nothing
// is changed then, except where the message says otherwise).
//
//   {"op":"load","scene":S}              load S at the end of the next frame
//   {"op":"loadNow","scene":S}           load S now (or "file": a scene file)
//   {"op":"restart","seed":N,"scene":S}  a new process, then S loaded now
//   {"op":"seed","value":N}              the generator restarts from N
//   {"op":"set","class":C,"field":F,"value":V}
//   {"op":"call","path":P,"script":C,"method":M,"arg":A}   (arg optional)
//   {"op":"setpref","key":K,"value":V}   {"op":"delpref","key":K}
//   {"op":"window","size":[w,h]}
//   {"op":"ads", one of "set","close","testPanel","gate"}   (automation/ads_command.h)
std::string applyOp(Engine& engine, const nlohmann::json& op);

// Class-level state by class and field name, as JSON (references as object
// paths); "" with the value filled in, else what is wrong.
std::string readClassState(const std::string& cls, const std::string& field, nlohmann::json& value);

}  // namespace fizz
