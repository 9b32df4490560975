// Persistent settings: values and their persistence, damaged files set aside,
// folders that cannot be written, and saves killed at random moments.
#include "engine/settings.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/app_identity.h"
#include "engine/log.h"
#include "support/temp_dir.h"

namespace fizz {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps each byte as it is on disk, which the byte-for-byte comparisons need. A file
// that cannot be opened reads as an empty string.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void writeFile(const std::string& path, const std::string& contents) {
  // The stream closes when the function returns, so the contents are complete on disk before a
  // test constructs Settings on them.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << contents;
}

std::vector<std::string> folderNames(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  // A directory is listed in no particular order; sorting lets the tests compare against fixed
  // lists.
  std::sort(names.begin(), names.end());
  return names;
}

// Returns whatever is above or beside Debug, not warnings alone, so an unexpected error line also
// fails a test that wants silence. It empties the log, so each call covers only what happened
// since the last one.
std::vector<std::string> takeWarnings() {
  std::vector<std::string> out;
  for (const LogLine& line : Log::take())
    if (line.level != LogLevel::Debug) out.push_back(line.text);
  return out;
}

// Sets or clears an environment variable for the life of the object.
class ScopedEnv {
 public:
  // Only the pointer to the name is kept, so the name must outlive the object; the string literals
  // used here do. A null value removes the variable, while "" sets it to empty, and the folder
  // test needs both.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // Copied into a string because the pointer from getenv may no longer be valid once the
    // variable is changed.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }
  // A variable that was not set before is removed again, not left behind as an empty one.
  ~ScopedEnv() {
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::take(); }
  void TearDown() override { Log::take(); }
  std::string file() const { return dir + "/settings.json"; }

  // Declared before dir, which is initialised from it.
  test::TempDir temp;
  const std::string dir = temp.str();
};

TEST_F(SettingsTest, ValuesAreSetReadAndDeleted) {
  Settings s(dir);
  EXPECT_EQ(s.filePath(), file());
  EXPECT_FALSE(s.hasKey("ConsentSet"));
  EXPECT_EQ(s.getInt("ConsentSet"), 0);
  EXPECT_EQ(s.getInt("ConsentSet", 7), 7);

  s.setInt("ConsentSet", 1);
  s.setInt("PrivacyPanelShownOnce", 1);
  s.setInt("ConsentSet", 0);  // overwrite
  EXPECT_TRUE(s.hasKey("ConsentSet"));
  // The stored 0 wins over the fallback 7: a key holding 0 is not the same as a missing key, for
  // which the same call returned 7 above.
  EXPECT_EQ(s.getInt("ConsentSet", 7), 0);
  EXPECT_EQ(s.all().size(), 2u);

  s.deleteKey("ConsentSet");
  // Deleting a key that does not exist changes nothing and logs nothing.
  s.deleteKey("never there");
  EXPECT_FALSE(s.hasKey("ConsentSet"));
  EXPECT_EQ(s.getInt("PrivacyPanelShownOnce"), 1);

  s.deleteAll();
  EXPECT_TRUE(s.all().empty());
  EXPECT_FALSE(s.lastSaveFailed());
  EXPECT_TRUE(takeWarnings().empty());
}

TEST_F(SettingsTest, InMemorySettingsWriteNoFile) {
  auto s = Settings::inMemory();
  // Settings without a file report an empty path.
  EXPECT_TRUE(s->filePath().empty());
  s->setInt("IsWeRated", 1);
  EXPECT_EQ(s->getInt("IsWeRated"), 1);
  s->deleteKey("IsWeRated");
  EXPECT_FALSE(s->hasKey("IsWeRated"));
  EXPECT_FALSE(s->lastSaveFailed());
  EXPECT_TRUE(folderNames(dir).empty());
  EXPECT_TRUE(takeWarnings().empty());
}

TEST_F(SettingsTest, ChangesSurviveANewInstance) {
  {
    // Each block ends its instance before the next one loads, so what the second block sees can
    // only have come from the file. A deletion has to reach the disk just as a set value does.
    Settings s(dir);
    s.setInt("ConsentSet", 1);
    s.setInt("PrivacyPanelShownOnce", 1);
    s.setInt("IsWeRated", 1);
    s.deleteKey("IsWeRated");
  }
  {
    Settings s(dir);
    EXPECT_EQ(s.getInt("ConsentSet"), 1);
    EXPECT_EQ(s.getInt("PrivacyPanelShownOnce"), 1);
    EXPECT_FALSE(s.hasKey("IsWeRated"));
    s.deleteAll();
  }
  EXPECT_TRUE(Settings(dir).all().empty());
  EXPECT_TRUE(takeWarnings().empty());
}

TEST_F(SettingsTest, FileIsReadableJson) {
  // The temporary is gone at the end of this statement, so the file is read after its writer has
  // finished.
  Settings(dir).setInt("ConsentSet", 1);
  const auto doc = nlohmann::json::parse(readFile(file()));
  EXPECT_EQ(doc.at("version"), 1);
  EXPECT_EQ(doc.at("ints").at("ConsentSet"), 1);
  EXPECT_FALSE(doc.contains("byteKeys"));  // only written for keys that are not UTF-8
}

TEST_F(SettingsTest, AnyKeyAndValueRoundTrips) {
  // The key with the embedded NUL gives its length, 10, since a plain literal would stop at "nul".
  // The UTF-8 key is split before the "e" because e is a hex digit and would otherwise be taken
  // into the \x9f escape.
  const std::vector<std::pair<std::string, int>> cases = {
      {"ConsentSet", 1},
      {"", 5},                                   // empty key
      {"with space", INT_MAX},
      {"quote\" back\\slash /", INT_MIN},
      {"new\nline\ttab\r", -1},
      {std::string("nul\0inside", 10), 42},      // embedded NUL
      {"gr\xc3\xbc\xc3\x9f" "e \xe2\x9c\x93 \xf0\x9f\x8d\x8b", 0},  // UTF-8 text
      {"\xff\xfe not UTF-8", 3},                 // stored in byteKeys
      {"\xed\xa0\x80 encoded surrogate", 4},     // invalid UTF-8, stored in byteKeys
      {"\xc0\xaf overlong", 6},                  // invalid UTF-8, stored in byteKeys
      {"\xf4\x90\x80\x80 above U+10FFFF", 7},    // invalid UTF-8, stored in byteKeys
      {"trailing lead byte \xe2\x9c", 8},        // cut-off sequence
      {std::string(5000, 'k'), 9},               // long key
  };
  {
    Settings s(dir);
    for (const auto& [key, value] : cases) s.setInt(key, value);
    EXPECT_FALSE(s.lastSaveFailed());
  }
  Settings reread(dir);
  EXPECT_TRUE(takeWarnings().empty());
  // Equal counts show that no two keys were merged on the way, as could happen if invalid bytes
  // were replaced by a common substitute.
  EXPECT_EQ(reread.all().size(), cases.size());
  for (const auto& [key, value] : cases) {
    // Cut to 40 characters so that the 5000-character key does not flood the trace.
    SCOPED_TRACE(testing::PrintToString(key.substr(0, 40)));
    ASSERT_TRUE(reread.hasKey(key));
    EXPECT_EQ(reread.getInt(key), value);
  }
}

// The contents are a std::string because some rows hold NUL bytes. The problem is matched as a
// part of the warning, not as its whole text.
struct DamagedCase {
  const char* reason;
  std::string contents;
  std::string problem;  // expected in the warning
};

std::vector<DamagedCase> damagedCases() {
  // Stops right before a value. Adding "1" gives a file cut off with both closing braces missing;
  // adding 200000 nested arrays and "}}" gives well-formed JSON that only a depth limit turns
  // away. The "too large" row is likewise valid JSON followed by spaces, so its size alone is the
  // reason for refusing it.
  const std::string head = R"({"version": 1, "ints": {"ConsentSet": )";
  return {
      {"empty file", "", "empty"},
      {"only whitespace", " \n\t\r\n", "empty"},
      {"binary junk", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff\xfe", 18), "not valid JSON"},
      {"NUL bytes", std::string(64, '\0'), "not valid JSON"},
      {"cut off mid-write", head + "1", "not valid JSON"},
      {"garbage after the object", R"({"version": 1, "ints": {}} x)", "not valid JSON"},
      {"invalid UTF-8 in a key", "{\"version\": 1, \"ints\": {\"\xff\": 1}}", "not valid JSON"},
      {"top level is an array", "[1, 2]", "array"},
      {"top level is a number", "1", "number"},
      {"old flat layout", R"({"ConsentSet": 1})", "\"version\" member is missing"},
      {"newer version", R"({"version": 2, "ints": {}})", "unsupported version 2"},
      {"version as text", R"({"version": "1", "ints": {}})", "unsupported version"},
      {"deeply nested value", head + std::string(200000, '[') + std::string(200000, ']') + "}}", "nested deeper than"},
      {"too large", R"({"version": 1, "ints": {}})" + std::string(Settings::kMaxFileBytes, ' '), "too large"},
  };
}

// A wrong value loses only itself: the warning names it, every other answer
// is read, and the next save writes the file without it.
TEST_F(SettingsTest, AWrongOrUnknownValueDropsOnlyThatKey) {
  const std::string keep = R"("Kept": 3, "ConsentSet": )";
  // Left open at the value of ConsentSet, so a row supplies that value and the two closing braces.
  // Under byteKeys a key is written as hex: "ff41" stands for the bytes 0xff and 0x41, the latter
  // being "A".
  const std::string head = R"({"version": 1, "byteKeys": {"ff41": 7}, "ints": {)" + keep;
  // The range rows sit one step outside a 32-bit int: 2147483648 is INT_MAX + 1 and -2147483649 is
  // INT_MIN - 1. 18446744073709551616 is 2 to the 64th, which the JSON library can hold only as a
  // floating-point number; it is therefore reported as not an integer, just like 1.0, and not as
  // out of range.
  const DamagedCase cases[] = {
      {"value is text", head + "\"1\"}}", "value of \"ConsentSet\" is not an integer (string), \"1\"; that key is dropped"},
      {"value is a fraction", head + "1.5}}", "\"ConsentSet\" is not an integer"},
      {"value is a whole float", head + "1.0}}", "\"ConsentSet\" is not an integer"},
      {"value is a bool", head + "true}}", "\"ConsentSet\" is not an integer"},
      {"value is null", head + "null}}", "\"ConsentSet\" is not an integer"},
      {"value is an object", head + "{}}}", "\"ConsentSet\" is not an integer"},
      {"just above int range", head + "2147483648}}", "\"ConsentSet\" is out of range"},
      {"just below int range", head + "-2147483649}}", "\"ConsentSet\" is out of range"},
      {"beyond 64 bits", head + "18446744073709551616}}", "\"ConsentSet\" is not an integer"},
      {"byte key not hex", R"({"version": 1, "ints": {"Kept": 3}, "byteKeys": {"ff41": 7, "zz": 1}})",
       "byte key \"zz\" is not hex"},
      {"byte key odd length", R"({"version": 1, "ints": {"Kept": 3}, "byteKeys": {"ff41": 7, "abc": 1}})",
       "byte key \"abc\" is not hex"},
      {"unknown member", R"({"version": 1, "ints": {"Kept": 3}, "byteKeys": {"ff41": 7}, "extra": 1})",
       "unknown member \"extra\" (1) is dropped"},
  };
  for (const DamagedCase& c : cases) {
    SCOPED_TRACE(c.reason);
    writeFile(file(), c.contents);
    Settings s(dir);
    const auto warnings = takeWarnings();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find(file()), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find(c.problem), std::string::npos) << warnings[0];
    // The same two keys must remain in every case, one from each member of the file. The literal
    // is split after \xff because "A" is a hex digit and would be read as part of the escape.
    EXPECT_EQ(s.all(), (std::map<std::string, int, std::less<>>{{"Kept", 3}, {"\xff" "A", 7}}));
    EXPECT_EQ(folderNames(dir), std::vector<std::string>{"settings.json"}) << "nothing set aside";
    s.setInt("More", 1);
    // Kept, the byte key and More make three. The second instance reads the file that was just
    // saved, and its silence shows that the bad entry is gone from disk and not merely ignored in
    // memory.
    EXPECT_EQ(Settings(dir).all().size(), 3u);
    EXPECT_TRUE(takeWarnings().empty()) << "saved without the dropped key";
  }
  // "ints" of the wrong kind loses "ints" alone.
  writeFile(file(), R"({"version": 1, "ints": [1], "byteKeys": {"ff41": 7}})");
  Settings s(dir);
  // at(0) throws when there is no warning, so a missing one fails the test instead of reading past
  // the end of the list.
  EXPECT_NE(takeWarnings().at(0).find("the \"ints\" member is a JSON array, not an object; it is dropped"),
            std::string::npos);
  // What is left is the single key from byteKeys.
  EXPECT_EQ(s.all().size(), 1u);
}

// A save never writes a file its reader would refuse: the old file stays,
// with the player's answers in it, and the refusal is reported.
TEST_F(SettingsTest, ASaveTheReaderWouldRefuseKeepsTheOldFile) {
  Settings s(dir);
  s.setInt("ConsentSet", 0);  // a declined consent, stored
  const std::string before = readFile(file());
  // The key alone is as long as the largest file allowed, so with any JSON around it the result
  // must be over the limit.
  s.setInt(std::string(Settings::kMaxFileBytes, 'k'), 1);
  EXPECT_TRUE(s.lastSaveFailed());
  const auto warnings = takeWarnings();
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("over the 1 MiB its reader takes; the file on disk is kept"), std::string::npos)
      << warnings[0];
  EXPECT_EQ(readFile(file()), before);
  const Settings reread(dir);
  // Checks that the key exists, not its value: getInt returns 0 for a missing key too, so it could
  // not tell a stored refusal from a lost one.
  EXPECT_TRUE(reread.hasKey("ConsentSet"));
  EXPECT_TRUE(takeWarnings().empty());
}

TEST_F(SettingsTest, DamagedFileIsReportedSetAsideAndReadAsEmpty) {
  const auto cases = damagedCases();
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const DamagedCase& c = cases[i];
    SCOPED_TRACE(c.reason);
    // Each case gets a folder of its own, so the single name expected below cannot be a copy left
    // by an earlier case.
    const std::string folder = dir + "/" + std::to_string(i);
    fs::create_directory(folder);
    const std::string path = folder + "/settings.json";
    writeFile(path, c.contents);

    Settings s(folder);
    const auto warnings = takeWarnings();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find(path), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find(c.problem), std::string::npos) << warnings[0];
    EXPECT_TRUE(s.all().empty());

    const auto names = folderNames(folder);
    // One name means the damaged file was moved, not copied: settings.json itself is no longer
    // there.
    ASSERT_EQ(names.size(), 1u);
    // rfind with position 0 can only match at the start, so this tests for a prefix. The rest of
    // the name varies from run to run.
    EXPECT_EQ(names[0].rfind("settings.json.damaged-", 0), 0u) << names[0];
    EXPECT_NE(warnings[0].find(names[0]), std::string::npos) << "the warning names the copy";
    EXPECT_EQ(readFile(folder + "/" + names[0]), c.contents) << "kept byte for byte";

    // With the damaged file out of the way, saving works again at once and the new file loads
    // without a warning.
    s.setInt("ConsentSet", 1);
    EXPECT_FALSE(s.lastSaveFailed());
    EXPECT_EQ(Settings(folder).getInt("ConsentSet"), 1);
    EXPECT_TRUE(takeWarnings().empty());
  }
}

TEST_F(SettingsTest, DamagedCopiesNeverReplaceEarlierOnes) {
  const std::vector<std::string> junk = {"first junk", "second junk", "third junk"};
  for (const std::string& contents : junk) {
    writeFile(file(), contents);
    // Constructing the object is all that is needed, since loading happens in the constructor and
    // sets the file aside.
    Settings s(dir);  // all three within about a second: same timestamp
  }
  EXPECT_EQ(takeWarnings().size(), junk.size());
  std::vector<std::string> kept;
  for (const std::string& name : folderNames(dir)) kept.push_back(readFile(dir + "/" + name));
  // Sorted by contents, because the order of the copies' names need not be the order in which they
  // were made.
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(kept, (std::vector<std::string>{"first junk", "second junk", "third junk"}));
}

TEST_F(SettingsTest, SpecialFileInThePlaceOfTheFileIsSetAside) {
  struct Case {
    const char* reason;
    // A plain function pointer is enough, as the lambdas below capture nothing.
    void (*make)(const std::string& path);
  };
  const Case cases[] = {
      {"a folder", [](const std::string& p) { fs::create_directory(p); }},
      {"a FIFO (must not hang)", [](const std::string& p) { ::mkfifo(p.c_str(), 0600); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    c.make(file());
    // Opening a FIFO for reading normally blocks until someone opens it for writing, and nobody
    // does here. Loading must therefore get past it without such an open, or the test would never
    // end.
    Settings s(dir);
    const auto warnings = takeWarnings();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("not a regular file"), std::string::npos) << warnings[0];
    s.setInt("ConsentSet", 1);
    EXPECT_FALSE(s.lastSaveFailed());
    EXPECT_EQ(Settings(dir).getInt("ConsentSet"), 1);
    // By now the path holds the regular file saved above; it is removed so that the next case can
    // put its own special file there.
    fs::remove(file());
  }
}

TEST_F(SettingsTest, UnwritableFolderIsReportedOnceAndPlayGoesOn) {
  // A regular file where the folder should be stops the save even for root, whom permissions would
  // not stop. The two paths cover the folder itself being a file and one of its parents being a
  // file.
  const std::string blocker = dir + "/blocker";
  writeFile(blocker, "a file, not a folder");
  const std::string folders[] = {blocker, blocker + "/below"};
  for (const std::string& folder : folders) {
    SCOPED_TRACE(folder);
    Settings s(folder);
    EXPECT_TRUE(takeWarnings().empty()) << "nothing to report before the first save";
    s.setInt("ConsentSet", 1);
    s.setInt("PrivacyPanelShownOnce", 1);
    s.deleteKey("ConsentSet");
    EXPECT_TRUE(s.lastSaveFailed());
    const auto warnings = takeWarnings();
    // Three changes failed to reach the disk, yet only the first failure is logged, so play does
    // not fill the log with repeats.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find(folder + "/settings.json"), std::string::npos) << warnings[0];
    EXPECT_EQ(s.getInt("PrivacyPanelShownOnce"), 1) << "values stay in memory";
    EXPECT_EQ(readFile(blocker), "a file, not a folder");
  }

  // Once the folder can be written, the next change saves everything.
  Settings s(blocker);
  s.setInt("IsWeRated", 1);
  // Drops the warning of the failed save, so the check at the end covers only what follows.
  takeWarnings();
  // Frees the path, so the next save can create a folder under the same name.
  fs::remove(blocker);
  s.setInt("ConsentSet", 1);
  EXPECT_FALSE(s.lastSaveFailed());
  const Settings reread(blocker);
  // This key was set while saving was impossible and not touched since. It is in the file because
  // a save writes all values held in memory, not just the changed one.
  EXPECT_EQ(reread.getInt("IsWeRated"), 1);
  EXPECT_EQ(reread.getInt("ConsentSet"), 1);
  EXPECT_TRUE(takeWarnings().empty());
}

TEST_F(SettingsTest, ReadOnlyFolderKeepsADamagedFileUntouched) {
  if (::geteuid() == 0) GTEST_SKIP() << "file permissions do not bind root";
  // Has to happen before the folder becomes read-only. With mode 0500 files in it can still be
  // read, but none can be created, renamed or removed.
  writeFile(file(), "junk");
  ::chmod(dir.c_str(), 0500);
  {
    Settings s(dir);
    const auto warnings = takeWarnings();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("could not be set aside"), std::string::npos) << warnings[0];
    // The damaged file is still in place, so the save must fail and not replace it, while the
    // value stays usable in memory.
    s.setInt("ConsentSet", 1);
    EXPECT_TRUE(s.lastSaveFailed());
    EXPECT_EQ(s.getInt("ConsentSet"), 1);
  }
  ::chmod(dir.c_str(), 0700);
  EXPECT_EQ(readFile(file()), "junk");
}

TEST_F(SettingsTest, MissingFoldersAreCreatedOnFirstSave) {
  // The trailing slash is deliberate: the path reported below must not contain a double one.
  const std::string folder = dir + "/a/b/c/";
  Settings s(folder);
  EXPECT_EQ(s.filePath(), dir + "/a/b/c/settings.json");
  EXPECT_FALSE(fs::exists(dir + "/a")) << "loading creates nothing";
  s.setInt("ConsentSet", 1);
  EXPECT_FALSE(s.lastSaveFailed());
  EXPECT_TRUE(fs::is_regular_file(s.filePath()));
}

TEST_F(SettingsTest, DefaultFolderFollowsTheEnvironment) {
  struct Case {
    const char* reason;
    const char* dataDir;
    const char* xdg;
    std::string expected;
  };
  // Fixes the home folder so that the fallback paths are the same on each machine.
  const ScopedEnv home("HOME", "/home/player");
  // The folder carries the name the game gives the engine layer.
  const std::string engineName = appIdentity().name;
  appIdentity().name = "toygame";
  const Case cases[] = {
      {"test override wins", "/tmp/fizz-data", "/xdg", "/tmp/fizz-data"},
      {"XDG data home", nullptr, "/xdg", "/xdg/toygame"},
      {"relative XDG value is ignored", nullptr, "relative", "/home/player/.local/share/toygame"},
      {"no XDG value", nullptr, nullptr, "/home/player/.local/share/toygame"},
      {"empty override is ignored", "", nullptr, "/home/player/.local/share/toygame"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    // Both variables are set anew for each row and restored at the end of the round, so no row
    // sees the values of the one before. A null entry removes the variable.
    const ScopedEnv dataDir("FIZZ_DATA_DIR", c.dataDir);
    const ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
    EXPECT_EQ(Settings::defaultFolder(), c.expected);
  }
  const ScopedEnv dataDir("FIZZ_DATA_DIR", dir.c_str());
  // Settings made without a folder use the default one, so the override decides where this
  // instance would save.
  EXPECT_EQ(Settings().filePath(), file());
  appIdentity().name = engineName;
}

TEST_F(SettingsTest, TemporariesOfDeadProcessesAreRemoved) {
  const pid_t child = ::fork();
  // _exit skips the exit handlers and buffered output the child inherited, which would otherwise
  // run or be printed twice.
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  // The child has been waited for, so its number no longer belongs to a process. The parent of the
  // test stands for a live process that is not the test itself, and the third name has no number
  // at all; both of those files must stay.
  const std::string dead = "settings.json.tmp." + std::to_string(child);
  const std::string alive = "settings.json.tmp." + std::to_string(::getppid());
  const std::string other = "settings.json.tmp.notapid";
  for (const std::string& name : {dead, alive, other}) writeFile(dir + "/" + name, "partial");

  Settings s(dir);
  // The expected order is the sorted one: digits come before the "n" of "notapid".
  EXPECT_EQ(folderNames(dir), (std::vector<std::string>{alive, other}));
  EXPECT_TRUE(takeWarnings().empty());
}

// A child saves two keys in turn ("a" then "b", both counting up) until it
// is killed at a random moment; each file left behind must be one the child
// completed: readable without a warning, with b == a or b == a - 1, and a
// never going back. FIZZ_KILLS sets the number of kills for a long run.
TEST_F(SettingsTest, SaveKilledAtAnyMomentLeavesTheOldOrTheNewFile) {
  const char* kills = std::getenv("FIZZ_KILLS");
  // atoi returns 0 for text that is not a number, so an unset, zero, negative or unreadable value
  // gives 200 rounds.
  const int kKills = kills && std::atoi(kills) > 0 ? std::atoi(kills) : 200;
  // The fixed seed repeats the same delays in each run; where in a save the kill lands still
  // depends on scheduling.
  std::mt19937 rng(20240611);
  std::uniform_int_distribution<int> delayMicros(0, 4000);
  int lastA = 0;
  for (int round = 0; round < kKills; ++round) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      Settings s(dir);
      int a = s.getInt("a");
      // If the last child died between its two saves, the file says for example a=5, b=4. Writing
      // b=5 first keeps the rule; going straight on to a=6 would leave b two behind and fail the
      // check below.
      s.setInt("b", a);  // complete a pair the last child left half done
      // Never ends by itself, so the child cannot fall through into the rest of the test; only the
      // kill stops it.
      for (++a;; ++a) {
        s.setInt("a", a);
        s.setInt("b", a);
      }
    }
    ::usleep(static_cast<useconds_t>(delayMicros(rng)));
    ::kill(child, SIGKILL);
    // Waiting makes sure the child can write no more before the file is read. It also frees its
    // process number, by which a leftover temporary is known to be abandoned.
    int status = 0;
    ::waitpid(child, &status, 0);

    // Loading in the parent also clears away a temporary the killed child left behind.
    const Settings s(dir);
    const auto warnings = takeWarnings();
    // The streamed text is evaluated only when the check fails, so warnings[0] is not touched
    // while the list is empty.
    ASSERT_TRUE(warnings.empty()) << "round " << round << ": " << warnings[0];
    const int a = s.getInt("a"), b = s.getInt("b");
    // With a=6, both b=6 (the pair is complete) and b=5 (killed between the two saves) pass. Any
    // other pair means that a save was lost or mixed with another.
    ASSERT_TRUE(b == a || b == a - 1) << "round " << round << ": a=" << a << " b=" << b;
    ASSERT_GE(a, lastA) << "round " << round;
    lastA = a;
  }
  // Guards against passing without testing anything: if no child ever got as far as a save, a and
  // b would read 0 in each round and the checks above would all hold.
  EXPECT_GT(lastA, 0) << "the children completed saves";
  EXPECT_EQ(folderNames(dir), std::vector<std::string>{"settings.json"}) << "no temporaries left";
}

}  // namespace
}  // namespace fizz
