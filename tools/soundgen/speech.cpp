// Runs espeak-ng through fork and execvp with an argument vector, so nothing
// in the words is ever read by a shell, and waits for it with a time limit.
#include "speech.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

#include "wav.h"

namespace soundgen {
namespace {

// Waits for the child for at most `seconds`; kills it past that.
bool waitFor(pid_t pid, int seconds, int& status) {
  for (int tries = 0; tries < seconds * 50; ++tries) {
    const pid_t r = waitpid(pid, &status, WNOHANG);
    if (r == pid) return true;
    if (r < 0) return false;
    usleep(20000);
  }
  kill(pid, SIGKILL);
  waitpid(pid, &status, 0);
  return false;
}

}  // namespace

bool speak(const std::string& words, const Voice& voice, const std::string& scratchWav, Buffer& out,
           std::string& error) {
  const std::string speed = std::to_string(voice.wordsPerMinute);
  const std::string pitch = std::to_string(voice.pitch);
  std::vector<std::string> args = {"espeak-ng", "-v", voice.name, "-s", speed, "-p", pitch,
                                   "-a", "90", "-w", scratchWav, "--", words};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  std::remove(scratchWav.c_str());
  const pid_t pid = fork();
  if (pid < 0) {
    error = "cannot start espeak-ng";
    return false;
  }
  if (pid == 0) {
    const int devnull = open("/dev/null", O_RDWR);
    if (devnull >= 0) {
      dup2(devnull, STDIN_FILENO);
      dup2(devnull, STDOUT_FILENO);
      dup2(devnull, STDERR_FILENO);
    }
    execvp(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  if (!waitFor(pid, 30, status)) {
    error = "espeak-ng did not finish";
    std::remove(scratchWav.c_str());
    return false;
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    error = WIFEXITED(status) && WEXITSTATUS(status) == 127 ? "espeak-ng is not installed" : "espeak-ng failed";
    std::remove(scratchWav.c_str());
    return false;
  }
  std::string readError;
  const bool ok = readWav(scratchWav, out, readError);
  std::remove(scratchWav.c_str());
  if (!ok) {
    error = "espeak-ng output unreadable: " + readError;
    return false;
  }
  return true;
}

}  // namespace soundgen
