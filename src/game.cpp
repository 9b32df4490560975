// Registration of every subsystem and the data folders of the game.
#include "game.h"

#include <cstdlib>
#include <filesystem>

#include "ads/register.h"
#include "engine/app_identity.h"

#ifndef FIZZ_SOURCE_DATA_DIR
#define FIZZ_SOURCE_DATA_DIR ""
#endif
#ifndef FIZZ_GENERATED_DATA_DIR
#define FIZZ_GENERATED_DATA_DIR ""
#endif

namespace fizz {

void registerGameScripts() {
  // The static's initialiser runs on the first call only, and the language makes concurrent first
  // callers wait for it; the returned true merely gives the static a value.
  static const bool done = [] {
    appIdentity() = {kGameName, kStartScene};
    ScriptRegistry& r = ScriptRegistry::instance();
    r.addEnlisted();  // every subsystem's FIZZ_REGISTER_SCRIPT classes
    registerAdsScripts(r);
    return true;
  }();
  (void)done;
}

std::vector<std::string> gameDataDirs(const std::string& executablePath) {
  std::vector<std::string> dirs;
  if (const char* env = std::getenv("FIZZ_DATA_PATH")) {
    std::string s = env;
    std::size_t start = 0;
    // Splits at colons and drops empty parts: "/a::/b" gives "/a", an empty part that is skipped,
    // then "/b". After a trailing colon, start equals the size, which substr still accepts and
    // answers with an empty string.
    while (start <= s.size()) {
      const std::size_t colon = s.find(':', start);
      std::string part = s.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
      if (!part.empty()) dirs.push_back(part);
      if (colon == std::string::npos) break;
      start = colon + 1;
    }
  }
  std::error_code ec;
  if (!executablePath.empty()) {
    // Installed layout: <prefix>/bin/fizzworks and <prefix>/share/fizzworks.
    const auto share = std::filesystem::path(executablePath).parent_path().parent_path() / "share" / "fizzworks";
    // With the error code passed in, a missing or unreadable folder reads as false instead of
    // throwing. It ranks after the environment's folders and before the two build-time ones.
    if (std::filesystem::is_directory(share, ec)) dirs.push_back(share.string());
  }
  if (std::string(FIZZ_SOURCE_DATA_DIR).size()) dirs.push_back(FIZZ_SOURCE_DATA_DIR);
  if (std::string(FIZZ_GENERATED_DATA_DIR).size()) dirs.push_back(FIZZ_GENERATED_DATA_DIR);
  return dirs;
}

}  // namespace fizz
