// Platform services: which links may be opened, how the desktop hands a link
// to the opener (one argv entry, no shell), and the recording stand-in.
#include "engine/services.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/log.h"
#include "support/temp_dir.h"

namespace fizz {
namespace {

// The link is a std::string because one row holds a NUL byte, at which a plain C string would end.
struct UrlCase {
  std::string url;
  bool allowed;
  const char* reason;
};

TEST(UrlCheck, OnlyWellFormedLinksOfKnownSchemesPass) {
  const UrlCase cases[] = {
      {"https://example.org/privacy", true, "plain https"},
      {"http://example.org", true, "plain http, no path"},
      {"HTTPS://EXAMPLE.ORG/A", true, "schemes compare case-insensitively"},
      {"https://example.org/a?b=c&d=%20e#f", true, "query, escape and fragment"},
      {"https://user@example.org:8080/", true, "user and port"},
      {"https://example.org/a;b$(c)'d'", true, "shell characters are legal in a URL; no shell ever sees them"},
      {"market://details?id=com.example.fizz", true, "store link"},
      {"", false, "empty"},
      {"example.org", false, "no scheme"},
      {"://example.org", false, "empty scheme"},
      {"1http://example.org", false, "scheme must start with a letter"},
      {"-https://example.org", false, "looks like an option"},
      {"javascript:alert(1)", false, "script scheme"},
      {"file:///etc/passwd", false, "local files"},
      {"ftp://example.org", false, "unknown scheme"},
      {"https:example.org", false, "no //host"},
      {"https://", false, "no host"},
      {"https:///path", false, "empty host"},
      {"https://user@/", false, "only user info"},
      {"https://:80/", false, "only a port"},
      {"market://", false, "store link without a target"},
      {"market:details?id=x", false, "store link without //"},
      {"https://example.org/a b", false, "space"},
      {"https://example.org/\n--new-option", false, "newline"},
      {"https://example.org/\t", false, "tab"},
      {std::string("https://example.org/\0x", 21), false, "NUL"},
      {"https://example.org/\x7f", false, "DEL"},
      {"https://example.org/\x1b[31m", false, "terminal escape"},
      {"https://ex\xc3\xa4mple.org", false, "non-ASCII must be percent-encoded"},
      {"https://example.org/\"q\"", false, "quote"},
      {"https://example.org/<b>", false, "angle brackets"},
      {"https://example.org/a\\b", false, "backslash"},
      {"https://example.org/`id`", false, "backtick"},
      {"https://example.org/%zz", false, "broken percent escape"},
      {"https://example.org/%4", false, "cut-off percent escape"},
      {"https://example.org/" + std::string(kMaxUrlLength, 'a'), false, "too long"},
  };
  for (const UrlCase& c : cases) {
    SCOPED_TRACE(c.reason);
    const std::string problem = urlProblem(c.url);
    // An empty problem text means the link may be opened. PrintToString escapes control bytes, so
    // a failing row shows its newline or NUL in the message instead of acting on the terminal.
    EXPECT_EQ(problem.empty(), c.allowed) << testing::PrintToString(c.url) << ": " << problem;
  }
  EXPECT_TRUE(isStoreLink("Market://details?id=x"));
  EXPECT_FALSE(isStoreLink("https://example.org"));
  EXPECT_FALSE(isStoreLink("market://"));
}

class ServicesTest : public ::testing::Test {
 protected:
  // Taking the log empties it, so the tests can count lines exactly without seeing what an earlier
  // test logged.
  void SetUp() override { Log::take(); }
  void TearDown() override { Log::take(); }

  // A stand-in opener that appends "<argument count>|<first argument>".
  std::string makeOpener() {
    const std::string script = dir_ + "/opener";
    // The unnamed stream is destroyed at the end of this statement, which closes the script before
    // it is made executable and run; a file still open for writing may refuse to execute. Each run
    // appends one line, so a call with the single argument "x" leaves "1|x".
    std::ofstream(script) << "#!/bin/sh\nprintf '%s|%s\\n' \"$#\" \"$1\" >> '" << calls() << "'\n";
    ::chmod(script.c_str(), 0700);
    return script;
  }
  std::string calls() const { return dir_ + "/calls"; }

  // Lines the opener wrote, once there are `count` of them (the opener runs
  // detached, so its output arrives a little later).
  std::vector<std::string> waitForCalls(std::size_t count) const {
    std::vector<std::string> lines;
    // Sleeps before each read and gives up after 500 rounds of 10 ms, about five seconds. On a
    // timeout it returns the lines it has, and the caller's comparison then fails.
    for (int i = 0; i < 500 && lines.size() < count; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      lines = readCalls();
    }
    return lines;
  }
  std::vector<std::string> readCalls() const {
    std::vector<std::string> lines;
    // Before the opener has run there is no file; the stream then fails to open and the result is
    // an empty list.
    std::ifstream in(calls());
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  // Drains the whole log and keeps one level, so lines of the other levels are lost to any later
  // call. A test that needs several levels must call Log::take() itself.
  static std::vector<LogLine> takeLevel(LogLevel level) {
    std::vector<LogLine> out;
    for (LogLine& line : Log::take())
      if (line.level == level) out.push_back(std::move(line));
    return out;
  }

  // Must stay above dir_: members are initialised in the order they are declared, and dir_ reads
  // its path from temp_.
  test::TempDir temp_;
  const std::string dir_ = temp_.str();
};

TEST_F(ServicesTest, DesktopHandsTheLinkToTheOpenerAsOneArgument) {
  DesktopServices services(makeOpener());
  // Packed with characters a shell would split on, expand or treat as a comment. Had a shell read
  // the link, the argument count or the text in the recorded line would differ from "1|" plus the
  // link.
  const std::string url = "https://example.org/a;b&c$(d)'e'*?f=g#h";
  services.openUrl(url);
  EXPECT_EQ(waitForCalls(1), std::vector<std::string>{"1|" + url});
  EXPECT_TRUE(takeLevel(LogLevel::Warning).empty());
}

TEST_F(ServicesTest, DesktopOpensNothingForRefusedOrStoreLinks) {
  DesktopServices services(makeOpener());
  services.openUrl("javascript:alert(1)");
  services.openUrl("https://example.org/\n-x");
  services.openUrl("market://details?id=com.example.fizz");
  // Takes every level at once, because the order matters: one line per call, two warnings and then
  // the debug line.
  const auto lines = Log::take();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].level, LogLevel::Warning);
  EXPECT_NE(lines[0].text.find("javascript:alert(1)"), std::string::npos) << lines[0].text;
  EXPECT_EQ(lines[1].level, LogLevel::Warning);
  EXPECT_NE(lines[1].text.find("\\x0a"), std::string::npos) << "control characters are escaped in the log";
  EXPECT_EQ(lines[2].level, LogLevel::Debug) << "the store link is only logged";
  EXPECT_NE(lines[2].text.find("market://details?id=com.example.fizz"), std::string::npos) << lines[2].text;

  // Only a later, good link reaches the opener.
  services.openUrl("https://example.org/after");
  EXPECT_EQ(waitForCalls(1), std::vector<std::string>{"1|https://example.org/after"});
  // The opener runs detached, so a call wrongly made for one of the first three links could arrive
  // after the good one. The pause gives it time to show up before the lines are counted again.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(readCalls().size(), 1u);
}

TEST_F(ServicesTest, DesktopReportsAMissingOpener) {
  DesktopServices services(dir_ + "/no-such-opener");
  services.openUrl("https://example.org");
  // Read without any waiting: the missing program must be noticed and logged before openUrl
  // returns.
  const auto warnings = takeLevel(LogLevel::Warning);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].text.find("not found"), std::string::npos) << warnings[0].text;
}

TEST_F(ServicesTest, DesktopQuitOnlyRaisesTheFlag) {
  DesktopServices services;
  EXPECT_FALSE(services.quitRequested());
  services.quit();
  EXPECT_TRUE(services.quitRequested());
}

TEST_F(ServicesTest, RecordingServicesRecordCalls) {
  RecordingServices services;
  services.openUrl("market://details?id=com.example.fizz");
  services.openUrl("file:///etc/passwd");
  services.openUrl("https://example.org/privacy");
  services.quit();
  services.quit();
  // Unlike the desktop version, the recorder lists a store link as opened, next to the web link. A
  // refused link goes to its own list and still logs a warning.
  EXPECT_EQ(services.opened,
            (std::vector<std::string>{"market://details?id=com.example.fizz", "https://example.org/privacy"}));
  EXPECT_EQ(services.refused, std::vector<std::string>{"file:///etc/passwd"});
  EXPECT_EQ(takeLevel(LogLevel::Warning).size(), 1u);
  EXPECT_EQ(services.quitCalls, 2);
  EXPECT_TRUE(services.internetReachable());
  services.reachable = false;
  // Asked through a const reference to the base, to show that changing the field also changes the
  // answer seen through the interface.
  EXPECT_FALSE(static_cast<const Services&>(services).internetReachable());
}

}  // namespace
}  // namespace fizz
