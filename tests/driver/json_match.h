// Matching a reply against the part of it a test cares about: every member
// of the expected object must be there with an equal value (numbers within
// 1e-3, arrays element by element); other members may be present.
#pragma once

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

namespace fizz::test {

inline bool jsonIncludes(const nlohmann::json& actual, const nlohmann::json& expected, std::string& why,
                         const std::string& at = "") {
  if (expected.is_object()) {
    if (!actual.is_object()) {
      why = (at.empty() ? "/" : at) + ": not an object";
      return false;
    }
    for (auto& [k, v] : expected.items()) {
      if (!actual.contains(k)) {
        why = at + "/" + k + ": missing";
        return false;
      }
      if (!jsonIncludes(actual[k], v, why, at + "/" + k)) return false;
    }
    return true;
  }
  if (expected.is_array()) {
    if (!actual.is_array() || actual.size() != expected.size()) {
      why = at + ": expected " + expected.dump() + ", got " + actual.dump();
      return false;
    }
    for (std::size_t i = 0; i < expected.size(); ++i)
      if (!jsonIncludes(actual[i], expected[i], why, at + "/" + std::to_string(i))) return false;
    return true;
  }
  if (expected.is_number() && actual.is_number()) {
    if (std::fabs(actual.get<double>() - expected.get<double>()) <= 1e-3) return true;
  } else if (actual == expected) {
    return true;
  }
  why = at + ": expected " + expected.dump() + ", got " + actual.dump();
  return false;
}

}  // namespace fizz::test
