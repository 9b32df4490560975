// Animation clip files: read as the clip loader reads them.
#include "fuzz_support.h"
#include "engine/animation.h"
#include "engine/backend/json_input.h"

// Parses the input as JSON, then as a clip, and aborts when a looping clip has no positive length.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  nlohmann::json j;
  std::string why;
  if (!fizz::parseJsonInput(std::string_view(reinterpret_cast<const char*>(data), size), j, why)) return 0;
  auto clip = fizz::parseAnimationClip(
      j, "", [](const std::string&, const std::string&) {}, "fuzz");
  // The negated comparison catches a NaN length too.
  if (clip && clip->loop && !(clip->length > 0)) std::abort();
  return 0;
}
