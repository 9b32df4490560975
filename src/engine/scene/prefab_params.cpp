// Prefab parameters: "${name}" as a whole string takes the parameter's
// value (of any type); inside a longer string it is replaced by its text.
#include <nlohmann/json.hpp>

#include "engine/backend/scene_file.h"
#include "scene/scene_file_parts.h"

namespace fizz {

using nlohmann::json;

// Replaces "${name}" in place throughout a JSON tree, going down through arrays and object values;
// object keys are left alone. Inserted values are not scanned again, so a parameter cannot pull in
// another. An unknown name or an unclosed "${" is reported and gives false, with the other
// branches still processed.
bool substitute(json& j, const json& params, const std::string& ptr, LoadContext& ctx) {
  if (j.is_string()) {
    const std::string s = j.get<std::string>();
    // Only a single placeholder filling the whole string keeps the parameter's type. "${a}${b}"
    // has a second "${" and is joined as text below.
    if (s.size() > 3 && s.rfind("${", 0) == 0 && s.back() == '}' && s.find("${", 2) == std::string::npos) {
      const std::string key = s.substr(2, s.size() - 3);
      if (!params.contains(key)) {
        ctx.error(ptr, "unknown prefab parameter \"" + key + "\"");
        return false;
      }
      j = params[key];
      return true;
    }
    std::string out;
    std::size_t pos = 0;
    while (true) {
      const std::size_t at = s.find("${", pos);
      if (at == std::string::npos) {
        out += s.substr(pos);
        break;
      }
      const std::size_t close = s.find('}', at);
      if (close == std::string::npos) {
        ctx.error(ptr, "unclosed \"${\" in \"" + s + "\"");
        return false;
      }
      const std::string key = s.substr(at + 2, close - at - 2);
      if (!params.contains(key)) {
        ctx.error(ptr, "unknown prefab parameter \"" + key + "\"");
        return false;
      }
      out += s.substr(pos, at - pos);
      // Texts go in without quotes, other values as their JSON: "hp ${n}" with n = 3 becomes "hp
      // 3".
      out += params[key].is_string() ? params[key].get<std::string>() : params[key].dump();
      pos = close + 1;
    }
    j = out;
    return true;
  }
  bool ok = true;
  if (j.is_array()) {
    for (std::size_t i = 0; i < j.size(); ++i) ok &= substitute(j[i], params, ptr + "/" + std::to_string(i), ctx);
  } else if (j.is_object()) {
    for (auto& [k, v] : j.items()) ok &= substitute(v, params, ptr + "/" + k, ctx);
  }
  return ok;
}

}  // namespace fizz
