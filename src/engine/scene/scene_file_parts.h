// What the parts of the scene file reader share (engine-private).
#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/math.h"

namespace fizz {

class Engine;
class LoadContext;

// Reads a whole file of at most 16 MiB; false with the reason.
bool readText(const std::string& path, std::string& out, std::string& why);
// Natural size of an SVG picture in world units (100 px = 1 unit), from its
// width/height attributes or its viewBox; 1 x 1 when it cannot be read.
Vec2 artNaturalSize(Engine& engine, const std::string& art);
// Puts prefab parameters into a prefab's JSON (prefab_params.cpp).
bool substitute(nlohmann::json& j, const nlohmann::json& params, const std::string& ptr, LoadContext& ctx);

}  // namespace fizz
