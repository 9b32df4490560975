// The game as a whole: its identity, every subsystem's script classes, and
// the game's data folders.
#pragma once

#include <string>
#include <vector>

#include "engine/engine.h"

namespace fizz {

// The game's name (its data and cache folders, window title, screenshots,
// messages) and the scene play starts in.
inline constexpr const char* kGameName = "fizzworks";
inline constexpr const char* kStartScene = "Main Menu";

// Gives the engine layer the game's identity (appIdentity()) and registers
// every script class of the game (once; later calls do nothing).
void registerGameScripts();

// Data folders of the game, in search order: $FIZZ_DATA_PATH (colon
// separated), the source tree and build tree it was built from, and the
// installed share folder next to the binary.
std::vector<std::string> gameDataDirs(const std::string& executablePath = {});

}  // namespace fizz
