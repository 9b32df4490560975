// Link checks and the Linux desktop services. A link reaches the opener only
// as one argv entry of a directly executed program (no shell), and only after
// urlProblem() accepted it. The opener runs in a detached grandchild so a
// slow browser start never blocks the game loop and leaves no zombie.
#include "engine/services.h"

#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "engine/log.h"

namespace fizz {
namespace {

// Counts output characters after escaping, so 50 control bytes already fill it.
constexpr std::size_t kMaxLoggedChars = 200;

// A refused link may hold anything; escape what a terminal would act on.
std::string printable(std::string_view s) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (unsigned char c : s) {
    // Tested before each input byte, so the last escape may overrun the cap by up to three
    // characters before the dots are added.
    if (out.size() >= kMaxLoggedChars) {
      out += "...";
      break;
    }
    // Bytes of 0x80 and above are escaped one by one, so a two-byte UTF-8 letter such as 0xC3 0xA9
    // becomes \xc3\xa9.
    if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
    } else {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    }
  }
  return out;
}

std::string lowerAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// ASCII-only tests that ignore the locale and accept negative char values, which std::isalpha does
// not.
bool isAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isHexDigit(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// The scheme before the first ':' in lower case, or "" if there is none.
std::string schemeOf(std::string_view url) {
  const std::size_t colon = url.find(':');
  if (colon == std::string_view::npos || colon == 0 || !isAlpha(url[0])) return {};
  for (std::size_t i = 1; i < colon; ++i) {
    const char c = url[i];
    if (!isAlpha(c) && !isDigit(c) && c != '+' && c != '-' && c != '.') return {};
  }
  return lowerAscii(url.substr(0, colon));
}

// Full path of an executable: as given if it holds a '/', else found on PATH.
std::string findExecutable(const std::string& program) {
  const auto runnable = [](const std::string& path) {
    struct stat st {};
    // A directory can also pass the X_OK test, hence the check for a regular file.
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
  };
  if (program.empty()) return {};
  if (program.find('/') != std::string::npos) return runnable(program) ? program : std::string();
  const char* env = std::getenv("PATH");
  const std::string path = env && *env ? env : "/usr/local/bin:/usr/bin:/bin";
  std::size_t start = 0;
  // The bound is <= so that an empty last entry is still visited: for "/bin:" start becomes 5,
  // equal to the size, and the current folder is tried. The pass that reaches the end sets start
  // to size + 1 and ends the loop.
  while (start <= path.size()) {
    std::size_t end = path.find(':', start);
    if (end == std::string::npos) end = path.size();
    const std::string dir = end == start ? "." : path.substr(start, end - start);
    const std::string candidate = dir + "/" + program;
    if (runnable(candidate)) return candidate;
    start = end + 1;
  }
  return {};
}

}  // namespace

// Returns "" for an accepted link, else the reason. The byte checks come first, so an accepted
// link holds only printable ASCII without spaces, and openUrl can log it unescaped.
std::string urlProblem(std::string_view url) {
  if (url.empty()) return "the link is empty";
  if (url.size() > kMaxUrlLength) return "the link is longer than " + std::to_string(kMaxUrlLength) + " bytes";
  for (std::size_t i = 0; i < url.size(); ++i) {
    const auto c = static_cast<unsigned char>(url[i]);
    if (c <= 0x20 || c == 0x7F) return "the link contains a space or control character";
    if (c >= 0x80) return "the link contains non-ASCII bytes (they must be percent-encoded)";
    if (c == '%') {
      // Both digits must lie inside the link: "%41" passes, "%4" at the end does not.
      if (i + 2 >= url.size() || !isHexDigit(url[i + 1]) || !isHexDigit(url[i + 2]))
        return "the link has a broken percent escape";
    } else if (!isAlpha(static_cast<char>(c)) && !isDigit(static_cast<char>(c)) &&
               std::string_view("-._~:/?#[]@!$&'()*+,;=").find(static_cast<char>(c)) == std::string_view::npos) {
      return std::string("the link contains '") + static_cast<char>(c) + "', which must be percent-encoded";
    }
  }
  const std::string scheme = schemeOf(url);
  if (scheme.empty()) return "the link has no scheme";
  // Skips the scheme and its colon; lowering the case kept the length, so the size still fits the
  // original text.
  const std::string_view rest = url.substr(scheme.size() + 1);
  if (scheme == "http" || scheme == "https") {
    if (rest.substr(0, 2) != "//") return "the link has no host";
    std::string_view authority = rest.substr(2);
    authority = authority.substr(0, authority.find_first_of("/?#"));
    if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
    if (authority.empty() || authority[0] == ':') return "the link has no host";
    return {};
  }
  if (scheme == "market") {
    if (rest.substr(0, 2) != "//" || rest.size() == 2) return "the store link is incomplete";
    return {};
  }
  return "scheme \"" + printable(scheme) + "\" is not allowed";
}

bool isStoreLink(std::string_view url) { return urlProblem(url).empty() && schemeOf(url) == "market"; }

DesktopServices::DesktopServices(std::string opener) : opener_(std::move(opener)) {}

// Refused links, store links and a missing opener each log and return before any process is
// started.
void DesktopServices::openUrl(const std::string& url) {
  if (const std::string problem = urlProblem(url); !problem.empty()) {
    Log::warn("link not opened: " + problem + ": " + printable(url));
    return;
  }
  if (isStoreLink(url)) {
    Log::debug("store link not opened (no store on the desktop): " + url);
    return;
  }
  const std::string program = findExecutable(opener_);
  if (program.empty()) {
    Log::warn("link not opened: " + printable(opener_) + " was not found: " + url);
    return;
  }
  // Everything the child needs is prepared before fork: after it only
  // async-signal-safe calls are made.
  char* const argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(url.c_str()), nullptr};
  // Forks twice: the child exits at once, so the wait below is short, and the orphaned grandchild
  // is reaped by the process that adopts it.
  const pid_t child = ::fork();
  if (child < 0) {
    Log::warn("link not opened: cannot start " + program + ": " + std::strerror(errno));
    return;
  }
  if (child == 0) {
    const pid_t grandchild = ::fork();
    // The exit code tells the parent whether the second fork worked. _exit skips the exit handlers
    // and stdio flushing that belong to the game.
    if (grandchild != 0) ::_exit(grandchild < 0 ? 1 : 0);
    ::setsid();
    // Ignored signals and the blocked mask survive exec, so both are reset to give the opener a
    // normal start.
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    ::sigaction(SIGPIPE, &dfl, nullptr);
    ::sigaction(SIGCHLD, &dfl, nullptr);
    sigset_t none;
    ::sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    // Only standard input is replaced; output and errors still go where the game's go.
    const int devNull = ::open("/dev/null", O_RDONLY);
    if (devNull >= 0) ::dup2(devNull, STDIN_FILENO);
    ::execv(program.c_str(), argv);
    ::_exit(127);
  }
  int status = 0;
  // A signal may interrupt the wait, so it is retried. The status covers the second fork only; a
  // failing execv ends the grandchild with 127, which is not seen here.
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    Log::warn("link not opened: cannot start " + program);
  else
    Log::debug("opening link " + url);
}

// Judges from local interface addresses alone and sends nothing, so true means a usable address
// exists, not that a host answered. A failed query counts as unreachable.
bool DesktopServices::internetReachable() const {
  ifaddrs* list = nullptr;
  if (::getifaddrs(&list) != 0) return false;
  bool reachable = false;
  for (const ifaddrs* ifa = list; ifa && !reachable; ifa = ifa->ifa_next) {
    // An interface can be listed without an address.
    if (!ifa->ifa_addr) continue;
    const unsigned flags = ifa->ifa_flags;
    if (!(flags & IFF_UP) || !(flags & IFF_RUNNING) || (flags & IFF_LOOPBACK)) continue;
    if (ifa->ifa_addr->sa_family == AF_INET) {
      const auto* in = reinterpret_cast<const sockaddr_in*>(ifa->ifa_addr);
      const std::uint32_t a = ntohl(in->sin_addr.s_addr);
      const bool loopback = (a >> 24) == 127, linkLocal = (a >> 16) == 0xA9FE;
      reachable = a != 0 && !loopback && !linkLocal;
    } else if (ifa->ifa_addr->sa_family == AF_INET6) {
      const auto* in6 = reinterpret_cast<const sockaddr_in6*>(ifa->ifa_addr);
      const in6_addr& a = in6->sin6_addr;
      // The same three exclusions as for IPv4: unspecified, loopback and link-local.
      reachable = !IN6_IS_ADDR_UNSPECIFIED(&a) && !IN6_IS_ADDR_LOOPBACK(&a) && !IN6_IS_ADDR_LINKLOCAL(&a);
    }
  }
  ::freeifaddrs(list);
  return reachable;
}

// Applies the same urlProblem check as the desktop version but only records the link. Store links
// land in opened as well, since they pass that check.
void RecordingServices::openUrl(const std::string& url) {
  if (const std::string problem = urlProblem(url); !problem.empty()) {
    Log::warn("link not opened: " + problem + ": " + printable(url));
    refused.push_back(url);
    return;
  }
  opened.push_back(url);
}

}  // namespace fizz
