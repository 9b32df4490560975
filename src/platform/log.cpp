// Process-wide log buffer. Single game thread; the mutex only guards against
// a backend thread (the asset preloader) reporting a missing file.
#include "platform/log.h"

#include <cstdio>
#include <mutex>
#include <set>

namespace fizz {
namespace {
std::mutex gMutex;
std::vector<LogLine> gLines;
std::set<std::string, std::less<>> gOnce;
bool gEcho = true;
constexpr std::size_t kMaxKeptLines = 10000;  // a runaway loop must not eat memory

void append(LogLevel level, std::string_view text) {
  std::lock_guard lock(gMutex);
  if (gEcho) {
    const char* prefix = level == LogLevel::Debug ? "" : (level == LogLevel::Warning ? "warning: " : "error: ");
    std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(text.size()), text.data());
  }
  if (gLines.size() >= kMaxKeptLines) gLines.erase(gLines.begin(), gLines.begin() + kMaxKeptLines / 2);
  gLines.push_back({level, std::string(text)});
}
}  // namespace

void Log::debug(std::string_view text) { append(LogLevel::Debug, text); }
void Log::warn(std::string_view text) { append(LogLevel::Warning, text); }
void Log::error(std::string_view text) { append(LogLevel::Error, text); }

std::vector<LogLine> Log::take() {
  std::lock_guard lock(gMutex);
  std::vector<LogLine> out;
  out.swap(gLines);
  return out;
}

const std::vector<LogLine>& Log::peek() { return gLines; }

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
