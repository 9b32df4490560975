// The debug log and engine diagnostics. Game diagnostics ("interstitial one")
// go through Log::debug(); content errors (a broken scene file, missing art)
// through Log::warn(). Both reach standard error and are kept for tests and the
// automation driver, which read and clear them.
#pragma once

#include <cstddef>
#include <cstdint>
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
  // Only the latest kKeptLines are kept; `dropped`, when given, receives the
  // number of older lines lost since the last take.
  static std::vector<LogLine> take(std::uint64_t* dropped = nullptr);
  // The kept lines, without taking them.
  static std::vector<LogLine> peek();
  // Lines logged over the process's life: a mark for since().
  static std::uint64_t written();
  // The kept lines logged after the mark.
  static std::vector<LogLine> since(std::uint64_t mark);
  static constexpr std::size_t kKeptLines = 2000;
  // Echo to standard error (on by default; quiet tests switch it off).
  static void setEcho(bool echo);
  // Warn once per key for the life of the process (unknown sorting layers).
  static void warnOnce(std::string_view key, std::string_view text);
  static void resetOnce();
};

}  // namespace fizz
