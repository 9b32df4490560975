// The debug log and engine diagnostics. Game diagnostics ("interstitial one")
// go through Log::debug(); content errors (a broken scene file, missing art)
// through Log::warn(). Both reach standard error and are kept for tests and the
// automation driver, which read and clear them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace fizz {

enum class LogLevel { Debug, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  static void debug(std::string_view text);
  static void warn(std::string_view text);
  static void error(std::string_view text);

  // Lines since the last take(); the driver's "log" command and tests read them.
  static std::vector<LogLine> take();
  static const std::vector<LogLine>& peek();
  // Echo to standard error (on by default; quiet tests switch it off).
  static void setEcho(bool echo);
  // Warn once per key for the life of the process (unknown sorting layers).
  static void warnOnce(std::string_view key, std::string_view text);
  static void resetOnce();
};

}  // namespace fizz
