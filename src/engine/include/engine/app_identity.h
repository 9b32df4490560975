// What the engine layer knows of the game it runs: the name its folders,
// window, screenshots and messages carry, and the scene play starts in. The
// engine has no name of its own: the game sets this once at start
// (src/game.cpp) before anything that uses it is made.
#pragma once

#include <string>

namespace fizz {

struct AppIdentity {
  std::string name = "app";
  std::string startScene;  // "" or not in the scene list: the list's first scene
};

AppIdentity& appIdentity();

}  // namespace fizz
