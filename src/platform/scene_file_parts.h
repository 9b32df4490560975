// What the parts of the scene file reader share (engine-private).
#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

namespace fizz {

class LoadContext;

// Reads a whole file of at most 16 MiB; false with the reason.
bool readText(const std::string& path, std::string& out, std::string& why);
// Puts prefab parameters into a prefab's JSON (prefab_params.cpp).
bool substitute(nlohmann::json& j, const nlohmann::json& params, const std::string& ptr, LoadContext& ctx);

}  // namespace fizz
