// The game as a whole: registers every subsystem's script classes and makes
// engines configured with the game's data folders.
#pragma once

#include <string>
#include <vector>

#include "platform/engine.h"

namespace fizz {

// Registers every script class of the game (once; later calls do nothing).
void registerGameScripts();

// Data folders of the game, in search order: $FIZZ_DATA_PATH (colon
// separated), the source tree and build tree it was built from, and the
// installed share folder next to the binary.
std::vector<std::string> gameDataDirs(const std::string& executablePath = {});

}  // namespace fizz
