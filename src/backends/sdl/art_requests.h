// Which art a scene draws, and at what size, so its pictures can be made
// before it shows: exactly from a built scene's objects, or estimated from
// a scene file alone (on a worker, while an asynchronous load waits).
#pragma once

#include <string>
#include <vector>

#include "engine/camera.h"
#include "backends/sdl/svg_cache.h"

namespace fizz {

class Engine;

// The first of the data folders holding `relative` ("assets/art/x.svg"), or
// "" (also for absolute paths and paths that climb out with ".."). Safe on
// any thread; the same search as Engine::resolveData.
std::string findDataFile(const std::vector<std::string>& dataDirs, const std::string& relative);

// Every Sprite, UiImage and particle art of the engine's objects, hidden
// ones included, at the size it would be drawn in the current window; art
// fields of scripts at the size of a sprite on the same object.
std::vector<ArtRequest> sceneArt(const Engine& engine);

// The art a scene file (and the prefabs it uses) names, with sizes from
// the file's sprite sizes, scales and camera for the viewport given.
// Reads only files; safe on any thread.
std::vector<ArtRequest> predictSceneArt(const std::vector<std::string>& dataDirs, const std::string& sceneFile,
                                        Viewport viewport);

}  // namespace fizz
