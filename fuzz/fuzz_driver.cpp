// Driver lines: each line of the input is one command to a driver on the
// game; every line gets exactly one reply that is one line of JSON. An input
// is cheap to run: the engine is made once and restarted, and an input plays
// at most kFrameBudget frames and loads at most kLoadBudget scenes (a line
// asking for more is skipped, and the input ends once its frames are spent).
#include <nlohmann/json.hpp>

#include "automation/driver.h"
#include "fuzz_support.h"

namespace {
constexpr std::uint64_t kFrameBudget = 30;  // half a second of play per input
constexpr int kLoadBudget = 1;              // a scene load costs more than the rest of an input
constexpr int kMaxLines = 64;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fizz::Engine& engine = fizz::fuzz::gameEngine();
  static fizz::Driver& driver = *new fizz::Driver(engine, nullptr);
  driver.handle(R"({"cmd":"restart"})");
  const std::uint64_t first = engine.time().frameCount;
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::size_t start = 0;
  int loads = 0;
  for (int lines = 0; start <= text.size() && lines < kMaxLines; ++lines) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    const std::uint64_t spent = engine.time().frameCount - first;
    if (spent >= kFrameBudget) break;
    // Long waits are the driver doing as told; keep each input quick.
    nlohmann::json j = nlohmann::json::parse(line, nullptr, false, true);
    if (j.is_object() && j.contains("frames") && j["frames"].is_number() &&
        j["frames"].get<double>() > static_cast<double>(kFrameBudget - spent))
      continue;
    if (j.is_object() && j.contains("cmd") && (j["cmd"] == "load" || j["cmd"] == "restart") && ++loads > kLoadBudget)
      continue;
    const std::string reply = driver.handle(line);
    if (reply.find('\n') != std::string::npos) std::abort();
    if (nlohmann::json::parse(reply, nullptr, false).is_discarded()) std::abort();
  }
  fizz::Log::take();
  return 0;
}
