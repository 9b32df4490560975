// A playthrough bot run in a test: the bot plays a session until a scene is
// reached, and its printed lines are kept for the checks and the failure
// messages.
#pragma once

#include <string>
#include <vector>

#include "automation/bot.h"
#include "automation/recorder.h"

namespace fizz::test {

struct BotRun {
  Bot::Result result = Bot::Result::Failed;
  std::string reason;
  std::vector<std::string> lines;

  std::string transcript() const {
    std::string s;
    for (const auto& l : lines) s += l + "\n";
    return s;
  }
  // How many printed lines contain `part`.
  int said(const std::string& part) const {
    int n = 0;
    for (const auto& l : lines) n += l.find(part) != std::string::npos;
    return n;
  }
};

// Plays from the scene loaded now on `session` until `until` is reached.
inline BotRun runBot(Session& session, const std::string& until) {
  BotRun run;
  BotOptions o;
  o.until = until;
  o.print = [&run](const std::string& l) { run.lines.push_back(l); };
  Bot bot(session, o);
  run.result = bot.run();
  run.reason = bot.reason();
  return run;
}

}  // namespace fizz::test
