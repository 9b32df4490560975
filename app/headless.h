// The headless runner: loads a scene by name or file and steps N frames
// with the null backend, printing what happened (scene changes, log lines,
// sounds).
#pragma once

#include <string>
#include <vector>

namespace fizz {

struct HeadlessOptions {
  std::vector<std::string> dataDirs;
  std::string scene;      // a name from the scene list, or a path to a .json file
  int frames = 600;
  float dt = 1.0f / 60.0f;
  bool quiet = false;
};

// Returns the process exit code.
int runHeadless(const HeadlessOptions& options);

}  // namespace fizz
