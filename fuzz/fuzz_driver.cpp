// Driver lines: each line of the input is one command to a driver on the
// game; every line gets exactly one reply that is one line of JSON.
#include <nlohmann/json.hpp>

#include "automation/driver.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fizz::Driver& driver = *new fizz::Driver(fizz::fuzz::gameEngine(), nullptr);
  driver.handle(R"({"cmd":"restart"})");
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::size_t start = 0;
  for (int lines = 0; start <= text.size() && lines < 64; ++lines) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    // Long waits are the driver doing as told; keep each input quick.
    nlohmann::json j = nlohmann::json::parse(line, nullptr, false, true);
    if (j.is_object() && j.contains("frames") && j["frames"].is_number() && j["frames"].get<double>() > 120) continue;
    const std::string reply = driver.handle(line);
    if (reply.find('\n') != std::string::npos) std::abort();
    if (nlohmann::json::parse(reply, nullptr, false).is_discarded()) std::abort();
  }
  fizz::Log::take();
  return 0;
}
