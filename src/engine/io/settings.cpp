// Settings file: load with strict checks, save through a temporary file that
// is synced and renamed over the old one, so a kill or crash at any point
// leaves either the old or the new file. POSIX (Linux) file calls; the
// temporary is named per process so two running games never share one.
#include "engine/settings.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/app_identity.h"
#include "engine/backend/json_input.h"
#include "engine/log.h"

namespace fizz {
namespace {

using Json = nlohmann::json;

constexpr int kFormatVersion = 1;
constexpr std::size_t kMaxMessageChars = 200;  // cap on file-derived text in a log line
constexpr int kMaxAsideAttempts = 1000;

std::string errnoText(int err) { return std::strerror(err); }

// Length of the valid UTF-8 sequence starting at s[i] (no overlongs, no
// surrogates, nothing above U+10FFFF), or 0 if the bytes there are not one.
std::size_t utf8Length(std::string_view s, std::size_t i, char32_t* codePoint = nullptr) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char b0 = byte(i);
  std::size_t n = 0;
  char32_t cp = 0;
  unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
  if (b0 < 0x80) {
    if (codePoint) *codePoint = b0;
    return 1;
  } else if (b0 >= 0xC2 && b0 <= 0xDF) {
    n = 2, cp = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    n = 3, cp = b0 & 0x0F;
    if (b0 == 0xE0) lo = 0xA0;
    if (b0 == 0xED) hi = 0x9F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    n = 4, cp = b0 & 0x07;
    if (b0 == 0xF0) lo = 0x90;
    if (b0 == 0xF4) hi = 0x8F;
  } else {
    return 0;
  }
  if (i + n > s.size()) return 0;
  for (std::size_t k = 1; k < n; ++k) {
    const unsigned char b = byte(i + k);
    if (b < (k == 1 ? lo : 0x80) || b > (k == 1 ? hi : 0xBF)) return 0;
    cp = (cp << 6) | (b & 0x3F);
  }
  if (codePoint) *codePoint = cp;
  return n;
}

bool isValidUtf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t n = utf8Length(s, i);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

// Text from a file or a path, safe to print: control characters and broken
// UTF-8 become \xNN, and the result is cut to a readable length.
std::string printable(std::string_view s, std::size_t maxChars = kMaxMessageChars) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (std::size_t i = 0; i < s.size() && out.size() < maxChars;) {
    char32_t cp = 0;
    std::size_t n = utf8Length(s, i, &cp);
    if (n == 0 || cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp <= 0x9F)) {
      for (std::size_t k = 0; k < (n == 0 ? 1 : n); ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        out += "\\x";
        out += kHex[b >> 4];
        out += kHex[b & 0xF];
      }
      i += n == 0 ? 1 : n;
    } else {
      out.append(s.substr(i, n));
      i += n;
    }
    if (out.size() >= maxChars && i < s.size()) out += "...";
  }
  return out;
}

std::string inQuotes(std::string_view key) { return "\"" + printable(key, 60) + "\""; }

std::string hexEncode(std::string_view bytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (unsigned char b : bytes) {
    out += kHex[b >> 4];
    out += kHex[b & 0xF];
  }
  return out;
}

bool hexDecode(std::string_view hex, std::string& out) {
  const auto nibble = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  if (hex.size() % 2 != 0) return false;
  out.clear();
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    const int h = nibble(hex[i]), l = nibble(hex[i + 1]);
    if (h < 0 || l < 0) return false;
    out += static_cast<char>(h * 16 + l);
  }
  return true;
}

// Reads one integer member value; "" on success, else what is wrong with it.
std::string readIntValue(const std::string& key, const Json& value, int& out) {
  if (value.is_number_unsigned()) {
    const auto v = value.get<std::uint64_t>();
    if (v > static_cast<std::uint64_t>(INT_MAX)) return "value of " + inQuotes(key) + " is out of range";
    out = static_cast<int>(v);
    return {};
  }
  if (value.is_number_integer()) {
    const auto v = value.get<std::int64_t>();
    if (v < INT_MIN || v > INT_MAX) return "value of " + inQuotes(key) + " is out of range";
    out = static_cast<int>(v);
    return {};
  }
  return "value of " + inQuotes(key) + " is not an integer (" + value.type_name() + ")";
}

// Parses the whole file text into `values`; "" on success, else the problem
// that makes the whole file unreadable. A member or key with a wrong value
// (not an integer, out of range, a byte key that is not hex, a member this
// version does not know) loses only itself: `dropped` says which and why.
std::string parseSettings(const std::string& text, std::map<std::string, int, std::less<>>& values,
                          std::vector<std::string>& dropped) {
  if (text.find_first_not_of(" \t\r\n") == std::string::npos) return "the file is empty";
  Json doc;
  if (std::string why; !parseJsonInput(text, doc, why)) return printable(why);
  if (!doc.is_object()) return std::string("the top level is a JSON ") + doc.type_name() + ", not an object";
  const auto version = doc.find("version");
  if (version == doc.end()) return "the \"version\" member is missing";
  if (!version->is_number_integer() || version->get<std::int64_t>() != kFormatVersion)
    return "unsupported version " + printable(version->dump());
  for (const auto& [name, member] : doc.items()) {
    if (name == "version") continue;
    if (name != "ints" && name != "byteKeys") {
      dropped.push_back("unknown member " + inQuotes(name) + " (" + printable(member.dump(), 60) + ") is dropped");
      continue;
    }
    if (!member.is_object()) {
      dropped.push_back("the " + inQuotes(name) + " member is a JSON " + member.type_name() +
                        ", not an object; it is dropped");
      continue;
    }
    for (const auto& [storedKey, value] : member.items()) {
      std::string key = storedKey;
      if (name == "byteKeys" && !hexDecode(storedKey, key)) {
        dropped.push_back("byte key " + inQuotes(storedKey) + " is not hex; that key is dropped");
        continue;
      }
      int v = 0;
      if (std::string problem = readIntValue(key, value, v); !problem.empty()) {
        dropped.push_back(problem + ", " + printable(value.dump(), 60) + "; that key is dropped");
        continue;
      }
      values[key] = v;
    }
  }
  return {};
}

std::string serializeSettings(const std::map<std::string, int, std::less<>>& values) {
  Json doc = Json::object();
  doc["version"] = kFormatVersion;
  Json ints = Json::object(), byteKeys = Json::object();
  for (const auto& [key, value] : values) {
    if (isValidUtf8(key))
      ints[key] = value;
    else
      byteKeys[hexEncode(key)] = value;
  }
  doc["ints"] = std::move(ints);
  if (!byteKeys.empty()) doc["byteKeys"] = std::move(byteKeys);
  return doc.dump(2) + "\n";
}

// "" when the reader takes `text` back as `values`, else why a save of it
// is refused (the file on disk is then kept as it is).
std::string readableAsSaved(const std::string& text, const std::map<std::string, int, std::less<>>& values) {
  if (text.size() > Settings::kMaxFileBytes)
    return "the settings would take " + std::to_string(text.size()) + " bytes, over the " +
           std::to_string(Settings::kMaxFileBytes >> 20) + " MiB its reader takes; the file on disk is kept";
  std::map<std::string, int, std::less<>> back;
  std::vector<std::string> dropped;
  if (std::string why = parseSettings(text, back, dropped); !why.empty() || !dropped.empty() || back != values)
    return "the file would not read back as saved (" + (why.empty() ? std::string("a value differs") : why) +
           "); the file on disk is kept";
  return {};
}

bool writeAll(int fd, const std::string& data) {
  std::size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Creates the folder and its parents (mode 0700 for new ones); "" on success.
std::string makeFolders(const std::string& folder) {
  struct stat st {};
  if (::stat(folder.c_str(), &st) == 0)
    return S_ISDIR(st.st_mode) ? std::string() : printable(folder) + " is not a folder";
  for (std::size_t pos = 1; pos <= folder.size(); ++pos) {
    if (pos != folder.size() && folder[pos] != '/') continue;
    const std::string part = folder.substr(0, pos);
    if (::mkdir(part.c_str(), 0700) == 0) continue;
    const int err = errno;
    if (err == EEXIST && ::stat(part.c_str(), &st) == 0) {
      if (S_ISDIR(st.st_mode)) continue;
      return printable(part) + " is not a folder";
    }
    return "cannot create folder " + printable(part) + ": " + errnoText(err);
  }
  return {};
}

// Renames without ever replacing an existing file; false with errno set.
bool renameNoReplace(const std::string& from, const std::string& to) {
#ifdef RENAME_NOREPLACE  // not in the browser build's C library
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
#endif
  // File systems without the flag: a hard link fails on an existing name.
  if (::link(from.c_str(), to.c_str()) == 0) {
    ::unlink(from.c_str());
    return true;
  }
  if (errno == EEXIST) return false;
  struct stat st {};
  if (::lstat(to.c_str(), &st) == 0) {
    errno = EEXIST;
    return false;
  }
  return ::rename(from.c_str(), to.c_str()) == 0;
}

std::string timestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local {};
  ::localtime_r(&now, &local);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
  return buf;
}

std::string temporaryPath(const std::string& filePath) {
  return filePath + ".tmp." + std::to_string(::getpid());
}

}  // namespace

Settings::Settings(std::string folder) : folder_(folder.empty() ? defaultFolder() : std::move(folder)) {
  if (folder_.empty()) {
    Log::warn("settings: no home folder found; settings are kept in memory for this run");
    return;
  }
  while (folder_.size() > 1 && folder_.back() == '/') folder_.pop_back();
  filePath_ = folder_ == "/" ? std::string("/") + kFileName : folder_ + "/" + kFileName;
  load();
}

std::unique_ptr<Settings> Settings::inMemory() { return std::unique_ptr<Settings>(new Settings(InMemoryTag{})); }

std::string Settings::defaultFolder() {
  if (const char* dir = std::getenv("FIZZ_DATA_DIR"); dir && *dir) return dir;
  // Relative XDG_DATA_HOME values are invalid and ignored.
  const std::string& app = appIdentity().name;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') return std::string(xdg) + "/" + app;
  std::string home;
  if (const char* h = std::getenv("HOME"); h && *h) {
    home = h;
  } else {
    std::vector<char> buf(16384);
    passwd pw {};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found && found->pw_dir)
      home = found->pw_dir;
  }
  if (home.empty()) return {};
  return home + "/.local/share/" + app;
}

int Settings::getInt(std::string_view key, int defaultValue) const {
  const auto it = values_.find(key);
  return it == values_.end() ? defaultValue : it->second;
}

bool Settings::hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void Settings::setInt(std::string_view key, int value) {
  const auto it = values_.find(key);
  if (it != values_.end()) {
    if (it->second == value && !lastSaveFailed_) return;  // nothing new to write
    it->second = value;
  } else {
    values_.emplace(std::string(key), value);
  }
  save();
}

void Settings::deleteKey(std::string_view key) {
  const auto it = values_.find(key);
  if (it == values_.end() && !lastSaveFailed_) return;
  if (it != values_.end()) values_.erase(it);
  save();
}

void Settings::deleteAll() {
  values_.clear();
  save();
}

void Settings::load() {
  removeStaleTemporaries();
  // O_NONBLOCK: a FIFO in the file's place must not hang the game.
  const int fd = ::open(filePath_.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return;  // first run; a bad folder shows on the first save
    keepInPlace("cannot be opened: " + errnoText(errno));
    return;
  }
  struct stat st {};
  std::string problem;
  std::string readFault;  // the file may be fine: it could not be read
  std::string text;
  if (::fstat(fd, &st) != 0) {
    readFault = "cannot be read: " + errnoText(errno);
  } else if (!S_ISREG(st.st_mode)) {
    problem = "is not a regular file";
  } else if (static_cast<std::uint64_t>(st.st_size) > kMaxFileBytes) {
    problem = "is too large (" + std::to_string(st.st_size) + " bytes)";
  } else {
    char buf[8192];
    while (text.size() <= kMaxFileBytes) {
      const ssize_t n = ::read(fd, buf, sizeof buf);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        readFault = "cannot be read: " + errnoText(errno);
        break;
      }
      if (n == 0) break;
      text.append(buf, static_cast<std::size_t>(n));
    }
    if (problem.empty() && text.size() > kMaxFileBytes) problem = "is too large (it grew while being read)";
  }
  ::close(fd);
  if (!readFault.empty()) {
    keepInPlace(readFault);
    return;
  }
  if (problem.empty()) {
    std::map<std::string, int, std::less<>> parsed;
    std::vector<std::string> dropped;
    try {
      problem = parseSettings(text, parsed, dropped);
    } catch (const std::exception& e) {
      problem = std::string("cannot be read: ") + printable(e.what());
    }
    if (problem.empty()) {
      values_ = std::move(parsed);
      for (const std::string& d : dropped)
        Log::warn("settings: " + printable(filePath_) + ": " + d + "; the other settings are kept");
      return;
    }
  }
  setAside(problem);
}

void Settings::keepInPlace(std::string_view problem) {
  values_.clear();
  savingBlocked_ = true;  // the file may hold the player's answers: never write over it
  Log::warn("settings: " + printable(filePath_) + ": " + std::string(problem) +
            "; it is left as it is, play goes on with default settings and changes are kept in memory for this run");
}

void Settings::setAside(std::string_view problem) {
  const std::string base = filePath_ + ".damaged-" + timestamp();
  std::string aside = base;
  int err = 0;
  bool moved = false;
  for (int attempt = 1; attempt <= kMaxAsideAttempts; ++attempt) {
    if (attempt > 1) aside = base + "-" + std::to_string(attempt);
    if (renameNoReplace(filePath_, aside)) {
      moved = true;
      break;
    }
    err = errno;
    if (err != EEXIST && err != ENOTEMPTY) break;
  }
  values_.clear();
  if (moved) {
    Log::warn("settings: " + printable(filePath_) + ": " + std::string(problem) + "; kept aside as " +
              printable(aside) + ", starting with empty settings");
    return;
  }
  // Saving now would destroy the only copy of the player's answers.
  savingBlocked_ = true;
  Log::warn("settings: " + printable(filePath_) + ": " + std::string(problem) +
            "; it could not be set aside (" + errnoText(err) +
            "), so settings start empty and changes are kept in memory for this run");
}

void Settings::save() {
  if (filePath_.empty()) return;  // in memory only
  if (savingBlocked_) {
    lastSaveFailed_ = true;  // reported when the file was found damaged
    return;
  }
  std::string problem = makeFolders(folder_);
  if (problem.empty()) {
    const std::string tmp = temporaryPath(filePath_);
    std::string text;
    try {
      text = serializeSettings(values_);
      problem = readableAsSaved(text, values_);
    } catch (const std::exception& e) {
      problem = std::string("cannot encode settings: ") + e.what();
    }
    int fd = -1;
    if (problem.empty()) {
      const int flags = O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW;
      fd = ::open(tmp.c_str(), flags, 0600);
      if (fd < 0 && errno == EEXIST) {  // left by an earlier failed save of this process
        ::unlink(tmp.c_str());
        fd = ::open(tmp.c_str(), flags, 0600);
      }
      if (fd < 0) problem = "cannot create " + printable(tmp) + ": " + errnoText(errno);
    }
    if (fd >= 0) {
      if (!writeAll(fd, text))
        problem = "cannot write " + printable(tmp) + ": " + errnoText(errno);
      else if (::fsync(fd) != 0)
        problem = "cannot flush " + printable(tmp) + " to disk: " + errnoText(errno);
      if (::close(fd) != 0 && problem.empty()) problem = "cannot write " + printable(tmp) + ": " + errnoText(errno);
      if (problem.empty() && ::rename(tmp.c_str(), filePath_.c_str()) != 0)
        problem = "cannot replace the file: " + errnoText(errno);
      if (!problem.empty()) ::unlink(tmp.c_str());
    }
    if (problem.empty()) {
      // Make the rename itself durable; some file systems refuse, which is harmless.
      const int dirFd = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
      }
    }
  }
  if (problem.empty()) {
    if (saveFailureReported_) Log::debug("settings: saved to " + printable(filePath_) + " again");
    lastSaveFailed_ = false;
    saveFailureReported_ = false;
    return;
  }
  lastSaveFailed_ = true;
  if (!saveFailureReported_) {
    saveFailureReported_ = true;
    Log::warn("settings: cannot save " + printable(filePath_) + ": " + problem +
              "; play goes on with the values in memory");
  }
}

// Temporaries of processes that were killed mid-save ("settings.json.tmp.<pid>").
void Settings::removeStaleTemporaries() const {
  DIR* dir = ::opendir(folder_.c_str());
  if (!dir) return;
  const std::string prefix = std::string(kFileName) + ".tmp.";
  const pid_t self = ::getpid();
  std::vector<std::string> stale;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (name.substr(0, prefix.size()) != prefix) continue;
    const std::string_view digits = name.substr(prefix.size());
    if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string_view::npos)
      continue;
    const auto pid = static_cast<pid_t>(std::stol(std::string(digits)));
    if (pid == self || (::kill(pid, 0) != 0 && errno == ESRCH)) stale.emplace_back(name);
  }
  ::closedir(dir);
  for (const std::string& name : stale) ::unlink((folder_ + "/" + name).c_str());
}

}  // namespace fizz
