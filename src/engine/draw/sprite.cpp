// The project's sorting layers.
#include "engine/sprite.h"

#include <algorithm>

#include "engine/log.h"

namespace fizz {
namespace {
// Keeps the list of layer names, where a name's position is its sorting rank. Setting a list
// without "Default" puts it in front, so {"Back", "Front"} ranks Back as 1.
std::vector<std::string>& layerList() {
  static std::vector<std::string> names{"Default"};
  return names;
}
}  // namespace

void SortingLayers::set(std::vector<std::string> names) {
  if (std::find(names.begin(), names.end(), "Default") == names.end()) names.insert(names.begin(), "Default");
  layerList() = std::move(names);
}

const std::vector<std::string>& SortingLayers::names() { return layerList(); }

int SortingLayers::indexOf(const std::string& name) {
  const auto& names = layerList();
  for (std::size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return static_cast<int>(i);
  Log::warnOnce("layer:" + name, "sorting layer \"" + name + "\" is not in the project's list; drawn as \"Default\"");
  // "Default" may stand anywhere in a list that names it, so its position is searched for.
  for (std::size_t i = 0; i < names.size(); ++i)
    if (names[i] == "Default") return static_cast<int>(i);
  return 0;
}

}  // namespace fizz
