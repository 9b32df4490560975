// Reading the bot's per-scene scripts. Strict: an unknown key, a missing or
// extra action, a value of the wrong kind is an error naming the file and
// the JSON pointer, so a typo never turns into a silently skipped step.
#include "automation/bot_script.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/backend/json_input.h"

namespace fizz {

using nlohmann::json;

namespace {
// Every check below reports by throwing this, so the parsing functions return finished values and
// need no error results. Only parseBotScript catches it, and it adds the file name there. The
// pointer is built on the way down, for example "/steps/3/if/0/near".
struct Bad {
  std::string pointer, reason;
};
[[noreturn]] void bad(std::string pointer, std::string reason) { throw Bad{std::move(pointer), std::move(reason)}; }

float number(const json& j, const std::string& p, float lo, float hi) {
  if (!j.is_number()) bad(p, "expected a number");
  const double v = j.get<double>();
  // Both ends are allowed. The test is written as "not inside", so a NaN fails it too, and it runs
  // on the double, so the narrowing below cannot leave the range of a float.
  if (!(v >= lo && v <= hi)) bad(p, "expected a number from " + std::to_string(lo) + " to " + std::to_string(hi));
  return static_cast<float>(v);
}

// An empty text is refused because an empty path in a BotPoint means "use the world point": "tap":
// "" would otherwise become a tap at 0, 0.
std::string text(const json& j, const std::string& p) {
  if (!j.is_string() || j.get<std::string>().empty()) bad(p, "expected a text");
  return j.get<std::string>();
}

// The caller must have checked that j is an object. On an array, items() gives the indices as
// keys, so the message would be about an unknown key "0" and not about the wrong kind.
void onlyKeys(const json& j, const std::string& p, std::initializer_list<const char*> keys) {
  for (auto& [k, v] : j.items()) {
    bool known = false;
    for (const char* key : keys) known |= k == key;
    if (!known) bad(p + "/" + k, "unknown key");
  }
}

BotPoint point(const json& j, const std::string& p) {
  BotPoint pt;
  if (j.is_string()) {
    pt.path = text(j, p);
    return pt;
  }
  if (!j.is_array() || j.size() != 2) bad(p, "expected [x, y] or an object path");
  pt.world = {number(j[0], p + "/0", -1e6f, 1e6f), number(j[1], p + "/1", -1e6f, 1e6f)};
  return pt;
}

// Each kind found below overwrites c.kind and adds to the count, and the count is judged only at
// the end. A mistake inside one kind is therefore reported before the presence of two kinds is.
BotCondition condition(const json& j, const std::string& p) {
  if (!j.is_object()) bad(p, "expected a condition object");
  onlyKeys(j, p, {"live", "hidden", "state", "is", "choice", "visit", "near", "x", "within", "still"});
  BotCondition c;
  int kinds = 0;
  // j is const, and operator[] on a const json object with an absent key is undefined behaviour,
  // so every lookup here comes after contains().
  if (j.contains("live")) {
    c.kind = BotCondition::Kind::Live;
    c.path = text(j["live"], p + "/live");
    ++kinds;
  }
  if (j.contains("hidden")) {
    c.kind = BotCondition::Kind::Hidden;
    c.path = text(j["hidden"], p + "/hidden");
    ++kinds;
  }
  if (j.contains("state")) {
    c.kind = BotCondition::Kind::State;
    const std::string s = text(j["state"], p + "/state");
    // The split is at the last dot, so the class part may hold dots itself: "a.b.c" gives class
    // "a.b" and field "c". A dot at either end would leave one part empty and is refused.
    const auto dot = s.rfind('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == s.size()) bad(p + "/state", "expected \"Class.field\"");
    c.cls = s.substr(0, dot);
    c.field = s.substr(dot + 1);
    // Without "is" the value stays at its default, true, so naming a boolean field alone asks
    // whether it is set.
    if (j.contains("is")) c.value = j["is"];
    ++kinds;
  } else if (j.contains("is")) {
    bad(p + "/is", "\"is\" goes with \"state\"");
  }
  if (j.contains("choice")) {
    c.kind = BotCondition::Kind::Choice;
    c.choice = text(j["choice"], p + "/choice");
    ++kinds;
  }
  if (j.contains("visit")) {
    c.kind = BotCondition::Kind::Visit;
    // The integer test comes first, so 1.5 or "2" never reaches get(). An unsigned number too
    // large for long long comes out negative and fails the lower bound, and the upper bound makes
    // the int read below fit.
    if (!j["visit"].is_number_integer() || j["visit"].get<long long>() < 1 || j["visit"].get<long long>() > 1000000)
      bad(p + "/visit", "expected a visit number from 1");
    c.visit = j["visit"].get<int>();
    ++kinds;
  }
  // A target standing at a place (a bottle stopped under the cap dispenser).
  if (j.contains("near")) {
    c.kind = BotCondition::Kind::Near;
    c.path = text(j["near"], p + "/near");
    if (!j.contains("x")) bad(p, "\"near\" needs \"x\"");
    c.x = number(j["x"], p + "/x", -1e6f, 1e6f);
    if (j.contains("within")) c.within = number(j["within"], p + "/within", 0, 1e6f);
    if (j.contains("still")) {
      if (!j["still"].is_boolean()) bad(p + "/still", "expected true or false");
      c.still = j["still"].get<bool>();
    }
    ++kinds;
  } else {
    // These keys mean nothing to the other kinds, so finding one without "near" is reported and
    // not ignored.
    for (const char* k : {"x", "within", "still"})
      if (j.contains(k)) bad(p + "/" + k, std::string("\"") + k + "\" goes with \"near\"");
  }
  // An empty object counts 0 and { "live": .., "hidden": .. } counts 2; both end here. To ask for
  // two things at once, a step lists two condition objects in its "if" array.
  if (kinds != 1)
    bad(p, "a condition has exactly one of \"live\", \"hidden\", \"state\", \"choice\", \"visit\", \"near\"");
  return c;
}

BotStep step(const json& j, const std::string& p) {
  if (!j.is_object()) bad(p, "expected a step object");
  onlyKeys(j, p, {"note", "when", "after", "if", "repeat", "every", "tap", "drag", "turn", "wait", "back", "finish"});
  BotStep s;
  // The pointer is kept in the step, so messages given after parsing can still name its place in
  // the file.
  s.where = p;
  if (j.contains("note")) s.note = text(j["note"], p + "/note");
  if (j.contains("when")) {
    const std::string w = text(j["when"], p + "/when");
    if (w == "always")
      s.when = BotStep::When::Always;
    else if (w == "no hint")
      s.when = BotStep::When::NoHint;
    else if (w == "hint")
      s.when = BotStep::When::Hint;
    else
      bad(p + "/when", "expected \"always\", \"no hint\" or \"hint\"");
  }
  if (j.contains("after")) s.after = number(j["after"], p + "/after", 0, 3600);
  if (j.contains("if")) {
    const json& c = j["if"];
    // A single object is stored as a list of one, with no index in its pointer. An empty array
    // leaves no conditions, so the step is then held back by none.
    if (c.is_array())
      for (std::size_t i = 0; i < c.size(); ++i)
        s.conditions.push_back(condition(c[i], p + "/if/" + std::to_string(i)));
    else
      s.conditions.push_back(condition(c, p + "/if"));
  }
  if (j.contains("repeat")) {
    if (!j["repeat"].is_boolean()) bad(p + "/repeat", "expected true or false");
    s.repeat = j["repeat"].get<bool>();
  }
  if (j.contains("every")) s.every = number(j["every"], p + "/every", 0.1f, 3600);

  int actions = 0;
  // The count must come before the chain below. The chain takes the first action it finds, so a
  // step with "tap" and "wait" would lose its wait unnoticed, and its last branch relies on
  // "finish" being the only action left.
  for (const char* a : {"tap", "drag", "turn", "wait", "back", "finish"}) actions += j.contains(a) ? 1 : 0;
  if (actions != 1) bad(p, "a step has exactly one of \"tap\", \"drag\", \"turn\", \"wait\", \"back\", \"finish\"");
  if (j.contains("tap")) {
    s.action = BotStep::Action::Tap;
    s.at = point(j["tap"], p + "/tap");
  } else if (j.contains("drag")) {
    s.action = BotStep::Action::Drag;
    const json& d = j["drag"];
    const std::string q = p + "/drag";
    // The kind is checked before onlyKeys and contains, so a drag given as an array gets a message
    // that shows the expected form.
    if (!d.is_object()) bad(q, "expected {\"from\": .., \"to\": ..}");
    onlyKeys(d, q, {"from", "to", "seconds"});
    if (!d.contains("from") || !d.contains("to")) bad(q, "a drag needs \"from\" and \"to\"");
    s.at = point(d["from"], q + "/from");
    s.to = point(d["to"], q + "/to");
    if (d.contains("seconds")) s.seconds = number(d["seconds"], q + "/seconds", 0.05f, 60);
  } else if (j.contains("turn")) {
    s.action = BotStep::Action::Turn;
    const json& t = j["turn"];
    const std::string q = p + "/turn";
    if (!t.is_object()) bad(q, "expected {\"around\": .., \"degrees\": ..}");
    onlyKeys(t, q, {"around", "radius", "degrees", "seconds", "from"});
    // Only the centre is required; whatever else is left out keeps the defaults of BotStep, which
    // is one full turn of -360 degrees in one second.
    if (!t.contains("around")) bad(q, "a turn needs \"around\"");
    s.at = point(t["around"], q + "/around");
    if (t.contains("radius")) s.radius = number(t["radius"], q + "/radius", 0.05f, 100);
    if (t.contains("degrees")) s.degrees = number(t["degrees"], q + "/degrees", -36000, 36000);
    if (t.contains("seconds")) s.seconds = number(t["seconds"], q + "/seconds", 0.05f, 600);
    if (t.contains("from")) s.startAngle = number(t["from"], q + "/from", -3600, 3600);
  } else if (j.contains("wait")) {
    s.action = BotStep::Action::Wait;
    // A wait shares the seconds field with drag and turn, but unlike them it may be 0.
    s.seconds = number(j["wait"], p + "/wait", 0, 3600);
  } else if (j.contains("back")) {
    s.action = BotStep::Action::Back;
    // This compares JSON values, so the number 1 and the text "true" are refused as well as false.
    if (j["back"] != true) bad(p + "/back", "expected true");
  } else {
    s.action = BotStep::Action::Finish;
    if (j["finish"] != true) bad(p + "/finish", "expected true");
  }
  return s;
}
}  // namespace

// The result is all or nothing: out is reset first, and each failure after that leaves it with no
// steps, so a caller never runs the first half of a broken script. The file name stays set either
// way.
bool parseBotScript(const std::string& text, const std::string& file, BotScript& out, std::string& error) {
  out = {};
  out.file = file;
  json doc;
  if (std::string why; !parseJsonInput(text, doc, why)) {
    error = file + ": /: " + why;
    return false;
  }
  try {
    if (!doc.is_object()) bad("", "expected a JSON object");
    onlyKeys(doc, "", {"steps", "note"});
    if (!doc.contains("steps") || !doc["steps"].is_array()) bad("/steps", "a script needs a \"steps\" array");
    for (std::size_t i = 0; i < doc["steps"].size(); ++i)
      out.steps.push_back(step(doc["steps"][i], "/steps/" + std::to_string(i)));
  } catch (const Bad& b) {
    // An error at the root has an empty pointer and is shown as "/". A full message reads
    // "name.json: /steps/0/tap: expected a text".
    error = file + ": " + (b.pointer.empty() ? "/" : b.pointer) + ": " + b.reason;
    out.steps.clear();
    // Exceptions of the JSON library carry no pointer of ours, so such an error is reported at the
    // root.
    return false;
  } catch (const json::exception& e) {
    error = file + ": /: " + jsonReason(e);
    out.steps.clear();
    return false;
  }
  return true;
}

// When the file cannot be opened, out keeps what the caller had in it; it is reset only once
// parsing starts.
bool readBotScript(const std::string& file, BotScript& out, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = file + ": cannot be read";
    return false;
  }
  std::ostringstream ss;
  ss << in.rdbuf();
  return parseBotScript(ss.str(), file, out, error);
}

}  // namespace fizz
