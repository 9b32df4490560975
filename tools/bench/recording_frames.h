// The frames a recording holds an entry before (input, an operation): the
// replay benchmarks leave them out of the idle frames' figures, since a
// replayed entry also parses a line of the recording.
#pragma once

#include <cstdint>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

namespace fizz::bench {

inline std::set<std::uint64_t> entryFrames(const std::string& file) {
  std::set<std::uint64_t> frames;
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    const auto j = nlohmann::json::parse(line, nullptr, false);
    if (j.is_object() && j.contains("frame") && j["frame"].is_number_unsigned())
      frames.insert(j["frame"].get<std::uint64_t>());
  }
  return frames;
}

}  // namespace fizz::bench
