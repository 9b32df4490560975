// Process-wide log buffer. Single game thread; the mutex only guards against
// a backend thread (the asset preloader) reporting a missing file.
#include "engine/log.h"

#include <cstdio>
#include <mutex>
#include <set>

#include "engine/ring.h"

namespace fizz {
namespace {
std::mutex gMutex;
// Bounded (a runaway loop must not eat memory), every line's text reserved
// (a log call allocates nothing).
constexpr std::size_t kLineRoom = 96;
Ring<LogLine> gLines{Log::kKeptLines, [](LogLine& l) { l.text.reserve(kLineRoom); }};
std::set<std::string, std::less<>> gOnce;
bool gEcho = true;

void append(LogLevel level, std::string_view text) {
  std::lock_guard lock(gMutex);
  if (gEcho) {
    const char* prefix = level == LogLevel::Debug ? "" : (level == LogLevel::Warning ? "warning: " : "error: ");
    std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(text.size()), text.data());
  }
  LogLine& line = gLines.push();
  line.level = level;
  line.text.assign(text);
}
}  // namespace

void Log::debug(std::string_view text) { append(LogLevel::Debug, text); }
void Log::warn(std::string_view text) { append(LogLevel::Warning, text); }
void Log::error(std::string_view text) { append(LogLevel::Error, text); }

std::vector<LogLine> Log::take(std::uint64_t* dropped) {
  std::lock_guard lock(gMutex);
  std::vector<LogLine> out = gLines.copy();
  if (dropped) *dropped = gLines.dropped();
  gLines.clear();
  return out;
}

std::vector<LogLine> Log::peek() {
  std::lock_guard lock(gMutex);
  return gLines.copy();
}

std::uint64_t Log::written() {
  std::lock_guard lock(gMutex);
  return gLines.written();
}

std::vector<LogLine> Log::since(std::uint64_t mark) {
  std::lock_guard lock(gMutex);
  const std::uint64_t first = gLines.written() - gLines.size();  // number of the oldest kept line
  std::vector<LogLine> out;
  for (std::uint64_t n = mark > first ? mark : first; n < gLines.written(); ++n)
    out.push_back(gLines[static_cast<std::size_t>(n - first)]);
  return out;
}

void Log::setEcho(bool echo) {
  std::lock_guard lock(gMutex);
  gEcho = echo;
}

void Log::warnOnce(std::string_view key, std::string_view text) {
  {
    std::lock_guard lock(gMutex);
    if (!gOnce.emplace(key).second) return;
  }
  warn(text);
}

void Log::resetOnce() {
  std::lock_guard lock(gMutex);
  gOnce.clear();
}

}  // namespace fizz
