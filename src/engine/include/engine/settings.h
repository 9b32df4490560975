// Persistent integer settings: the player's answers to the consent, privacy
// and rating prompts, kept in one small file in the user's data folder.
// Every change is written at once, atomically; a damaged file is set aside.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace fizz {

// File layout (<folder>/settings.json):
//   { "version": 1, "ints": { "ConsentSet": 1, ... }, "byteKeys": { "ff41": 3 } }
// "byteKeys" holds, hex-encoded, the rare keys that are not valid UTF-8 and so
// cannot be JSON member names; it is written only when such a key exists.
//
// A value that is not an integer in int range, a byte key that is not hex or
// a member this version does not know loses only itself: it is reported,
// naming it, and the other settings are read. A file that cannot be read as
// this layout at all (bad JSON, no or another version, over kMaxFileBytes,
// empty) is reported, renamed to settings.json.damaged-<time>[-n] (never
// replacing an older one) and read as empty. A save is refused, with a
// message and the file on disk kept, when its file would be one the reader
// refuses (over kMaxFileBytes). If it cannot be renamed, changes stay in memory so the
// damaged file is not overwritten. A file that exists but cannot be opened
// or read (permissions, I/O errors) is left in place and never saved over:
// play goes on with defaults in memory. A folder that cannot be written is reported
// once per run of failures; the values in memory stay in use.
//
// Game thread only. Two objects on one folder do not see each other's changes.
class Settings {
 public:
  static constexpr std::size_t kMaxFileBytes = 1 << 20;  // far above any real file
  static constexpr const char* kFileName = "settings.json";

  // folder "" = defaultFolder(). Loads the file at once.
  explicit Settings(std::string folder = {});
  Settings(const Settings&) = delete;
  Settings& operator=(const Settings&) = delete;

  // FIZZ_DATA_DIR if set; else $XDG_DATA_HOME/<app>; else
  // ~/.local/share/<app> (<app>: appIdentity().name). "" when no home folder can be found.
  static std::string defaultFolder();

  int getInt(std::string_view key, int defaultValue = 0) const;
  void setInt(std::string_view key, int value);  // saved at once
  bool hasKey(std::string_view key) const;
  void deleteKey(std::string_view key);          // saved at once
  void deleteAll();                              // saved at once

  const std::map<std::string, int, std::less<>>& all() const { return values_; }
  const std::string& filePath() const { return filePath_; }  // "" when in memory
  // True while the latest save did not reach the disk.
  bool lastSaveFailed() const { return lastSaveFailed_; }

  // In-memory only (no file): for tests and the driver without a folder.
  static std::unique_ptr<Settings> inMemory();

 private:
  struct InMemoryTag {};
  explicit Settings(InMemoryTag) {}

  void load();
  void setAside(std::string_view problem);
  void keepInPlace(std::string_view problem);
  void save();
  void removeStaleTemporaries() const;

  std::string folder_;
  std::string filePath_;
  std::map<std::string, int, std::less<>> values_;
  bool lastSaveFailed_ = false;
  bool saveFailureReported_ = false;
  bool savingBlocked_ = false;  // a damaged file could not be set aside
};

}  // namespace fizz
