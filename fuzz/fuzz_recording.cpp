// Recordings: replayed frame by frame (at most a few hundred frames per
// input: a long recording is a long replay) or stopped with "file:line:
// reason".
#include "automation/recorder.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fizz::Engine& e = fizz::fuzz::gameEngine();
  static fizz::Session& session = *new fizz::Session(e);
  const std::string file = fizz::fuzz::writeScratch("recording.jsonl", data, size);
  fizz::Replayer r(session);
  if (r.open(file))
    for (int frames = 0; frames < 300 && r.stepFrame(); ++frames) {
    }
  if (!r.error().empty() && r.error().rfind(file + ":", 0) != 0) std::abort();  // names the file
  fizz::Log::take();
  return 0;
}
