// Scene files (and the prefabs they name, from the project's data): built
// or refused with a reason, never a crash.
#include "fuzz_support.h"
#include "engine/backend/scene_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fizz::Engine& e = fizz::fuzz::gameEngine();
  fizz::LoadContext ctx(e, "fuzz.json");
  auto roots = fizz::readSceneJson(e, std::string(reinterpret_cast<const char*>(data), size), ctx);
  if (!ctx.ok() && !roots.empty()) std::abort();  // a file with errors builds nothing
  fizz::Log::take();
  return 0;
}
