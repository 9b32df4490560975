// Platform services the game calls but tests replace: opening a link,
// quitting the application and asking whether the internet is reachable.
// DesktopServices is the real one on Linux; RecordingServices records calls.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace fizz {

class Services {
 public:
  virtual ~Services() = default;
  virtual void openUrl(const std::string& url) = 0;  // opening a link
  virtual void quit() = 0;                            // quitting the application
  virtual bool internetReachable() const = 0;
};

// What is wrong with a link before it may be opened, or "" if nothing is.
// Accepted: at most kMaxUrlLength bytes of the characters a URL may hold
// unescaped (letters, digits, -._~:/?#[]@!$&'()*+,;= and %XX escapes), with
// scheme http or https and a host, or market:// with something after it.
// Schemes compare case-insensitively.
inline constexpr std::size_t kMaxUrlLength = 2048;
std::string urlProblem(std::string_view url);
// True for a link urlProblem() accepts whose scheme is market.
bool isStoreLink(std::string_view url);

class DesktopServices : public Services {
 public:
  // opener: the program handed the link as its only argument, looked up on
  // PATH ("xdg-open"); tests pass a stand-in script.
  explicit DesktopServices(std::string opener = "xdg-open");

  // Runs the opener detached (never through a shell) and returns at once.
  // Store links are only logged: the desktop has no store to open them in.
  // Refused links are logged as warnings.
  void openUrl(const std::string& url) override;
  // Asks the app loop to stop; it reads quitRequested() once per frame.
  void quit() override { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }
  // A cheap local check, never a network request: some interface other than
  // loopback is up and has an address that is not link-local.
  bool internetReachable() const override;

 private:
  std::string opener_;
  bool quitRequested_ = false;
};

// Records every call; links pass the same check as on the desktop.
class RecordingServices : public Services {
 public:
  void openUrl(const std::string& url) override;
  void quit() override { ++quitCalls; }
  bool internetReachable() const override { return reachable; }

  std::vector<std::string> opened;   // links accepted, in call order
  std::vector<std::string> refused;  // links refused (each also logged)
  int quitCalls = 0;
  bool reachable = true;
};

}  // namespace fizz
