// Frame time: the scaled and unscaled length of the current frame, the time
// scale, the scaled time since start and the frame count.
#pragma once

#include <cstdint>

namespace fizz {

struct FrameTime {
  float deltaTime = 0;          // scaled
  float unscaledDeltaTime = 0;
  float timeScale = 1;
  double time = 0;              // scaled seconds since start
  std::uint64_t frameCount = 0;
  static constexpr float kMaxPlayFrame = 0.1f;  // seconds; the play loop caps a frame here
};

}  // namespace fizz
