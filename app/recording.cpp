// --record and --replay for the modes that run a Session to the end
// (headless, autoplay); the desktop loop replays a frame at a time instead.
#include <cstdio>

#include "app.h"
#include "automation/recorder.h"

namespace fizz {

int replayToTheEnd(Session& session, const std::string& file) {
  std::string error;
  if (!session.replay(file, error)) {
    std::fprintf(stderr, "fizzworks: replay stopped: %s\n", error.c_str());
    return 1;
  }
  std::printf("replayed %llu frames of %s; now in \"%s\"\n",
              static_cast<unsigned long long>(session.replayedFrames()), file.c_str(),
              session.engine().sceneName().c_str());
  return 0;
}

bool startRecordingIfAsked(Session& session, const std::string& file) {
  if (file.empty()) return true;
  std::string error;
  if (session.startRecording(file, error)) return true;
  std::fprintf(stderr, "fizzworks: %s\n", error.c_str());
  return false;
}

}  // namespace fizz
