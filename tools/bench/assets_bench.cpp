// The size of the installed assets: the art from the source tree and the
// generated sounds, as `install` copies them. Not a timing: one pass that
// reports the bytes as counters (the goal is at most 4 MB for the whole game).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <system_error>

namespace {

std::uint64_t bytesUnder(const std::filesystem::path& root) {
  std::uint64_t total = 0;
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
    if (it->is_regular_file(ec)) total += it->file_size(ec);
  return total;
}

void BM_InstalledAssets(benchmark::State& state) {
  std::uint64_t art = 0, generated = 0, sound = 0;
  for (auto _ : state) {
    art = bytesUnder(FIZZ_SOURCE_ASSETS);
    generated = bytesUnder(FIZZ_GENERATED_ASSETS);
    sound = bytesUnder(std::filesystem::path(FIZZ_GENERATED_ASSETS) / "sound");
  }
  if (sound == 0) state.SkipWithError("no generated sounds: build the fizz_sounds target first");
  state.counters["total_MB"] = static_cast<double>(art + generated) / 1e6;
  state.counters["sound_MB"] = static_cast<double>(sound) / 1e6;
  state.counters["art_MB"] = static_cast<double>(art) / 1e6;
}
BENCHMARK(BM_InstalledAssets)->Name("Assets/Installed")->Iterations(1);

}  // namespace
